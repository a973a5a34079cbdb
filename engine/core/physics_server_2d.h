#pragma once

#include "engine/core/area_2d.h"
#include "engine/core/object.h"
#include "engine/core/physics_collision_object_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/shape_2d.h"
#include "engine/core/spatial_grid.h"

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class PhysicsBody2D;
struct KinematicCollision2D;

// The 2D physics of one scene tree, stepped by the tree after the nodes'
// fixed-rate callbacks of each tick. A step:
//   1. reads again the objects that told it of a change since the last step
//      (their transforms, the transforms of their shapes or of a node above
//      them, their shapes, layers, switches or mass); it keeps every
//      object's shapes in place in one packed list;
//   2. moves the rigid bodies (see RigidBody2D), in order of instance id:
//      those put down on top of another since the last step (or left
//      overlapping by a jam) are set down at a free point; then each travels by its velocity, stopping at rigid bodies at least as
//      heavy and sliding along them and along the static, character and
//      frozen bodies; then overlapping rigid bodies are pushed apart by their
//      masses in up to `solver_iterations` passes, each ending with the
//      bodies pushed out of walls again;
//   3. finds what every monitoring area overlaps, through a uniform grid;
//   4. sends the entered and exited signals (order: see Area2D).
// Character bodies move themselves during the callbacks (move_and_slide);
// their tests see other bodies where they are at that moment, found through
// the grid of the last step with a margin of QUERY_MARGIN pixels.
//
// The tick runs from the tree's `physics_frame` to the end of the deferred
// calls of that tick; switches made in it (layers, masks, monitoring, shapes
// switched off) are applied at its end.
//
// Added to a tree with `add_server`, or found or added by `of(tree)`; the
// first collision object entering a tree without one adds it. Add it at
// start-up: a server added while the tree is stepping its servers would
// disturb that loop.
class PhysicsServer2D final : public TreeServer, private Node2D::TransformListener {
public:
	static constexpr double DEFAULT_CELL_SIZE = 64.0;
	static constexpr int DEFAULT_SOLVER_ITERATIONS = 16;
	static constexpr double QUERY_MARGIN = 32.0;

	explicit PhysicsServer2D(SceneTree& tree);
	~PhysicsServer2D() override;
	PhysicsServer2D(const PhysicsServer2D&) = delete;
	PhysicsServer2D& operator=(const PhysicsServer2D&) = delete;

	static PhysicsServer2D& of(SceneTree& tree);

	void physics_step(double delta) override;

	// Side of a grid cell in pixels; about twice the common object size works best.
	void set_cell_size(double size);
	double get_cell_size() const { return _grid.get_cell_size(); }
	// Most passes of the push-apart between rigid bodies per step (at least 1);
	// it stops early once no pair overlaps by more than a hundredth of a pixel.
	void set_solver_iterations(int iterations);
	int get_solver_iterations() const { return _solver_iterations; }

	// From how many of each the step's loops go to the worker threads. Below
	// these, waking the threads and handing the objects' cache lines between
	// cores costs more than the loop saves: a wave's crowd of a thousand
	// enemies and three thousand shots steps faster on one thread. The
	// overlap look-ups pay from a crowd of a few thousand on; the moves, the
	// pair search and the grids did not pay at the largest crowd measured
	// (4,000 enemies, 16,000 moves): the shapes the threads move land in
	// their caches, and the steps after, on this thread, read them back. The
	// results are the same either way.
	struct ParallelFrom {
		std::size_t moves = 65536;       // kept moves applied (see _apply_shifts)
		std::size_t areas = 8192;        // areas looking for overlaps
		std::size_t bodies = 16384;      // rigid shapes searched for pairs
		std::size_t grid_shapes = 65536; // shapes filed in the monitors' grids
	};
	void set_parallel_from(const ParallelFrom& from) { _parallel_from = from; }
	const ParallelFrom& get_parallel_from() const { return _parallel_from; }

	// The length of the tick under way (or of the last one).
	double get_tick_length() const { return _tick_length; }
	bool is_in_tick() const { return _in_tick; }
	// Runs `change` now, or at the end of the tick when one is under way
	// (dropped if `guard` is freed first).
	void apply_at_end_of_tick(const Object& guard, std::function<void()> change);

	int object_count() const { return _live_count; }
	// The step's seen-marker count, which wraps after about two billion
	// queries (hours of a large crowd); settable so the wrap can be tested.
	int get_stamp() const { return _marks.front().value; }
	void set_stamp(int value) {
		for (Marks& marks : _marks) {
			marks.value = value;
		}
	}
	// The object registered at `slot` if it still has instance id `id`.
	CollisionObject2D* get_object(int slot, ObjectId id) const;

	// Plumbing for collision objects; not for game code.
	void _register(CollisionObject2D& object);
	// The object leaves the tree: first every area that signalled it entering
	// gets its exit (in order of the area's instance id), then, for an area,
	// its own exits for what it overlaps (in order of instance id); then it is
	// dropped. With `announce` false (the tree closing, the object dying) it
	// is dropped without signals.
	void _unregister(CollisionObject2D& object, bool announce = false);
	// Something the step reads of the object at `slot` changed.
	void _note_changed(int slot);
	void _shape_added(int slot, CollisionShape2D& shape);
	void _shape_removed(int slot, CollisionShape2D& shape);
	// Casts `body` from `from` along `motion`; fills travel and remainder always
	// and the rest on a hit. True on a hit.
	bool _test_motion(PhysicsBody2D& body, const Transform2D& from, Vector2 motion, double safe_margin,
			KinematicCollision2D& result);

private:
	// One cache line each, the fields a move, a look-up or a walk over every
	// area reads first. The instance id is kept in `_keys`, and what only the
	// rigid-body step reads apart (`_moved`, `_rest_at`), so every walk over
	// the objects reads one line of each.
	struct alignas(64) Entry {
		CollisionObject2D* object = nullptr;
		int shape_begin = 0;
		int shape_count = 0;
		// What was in force when the step read the object (kept close at hand).
		std::uint32_t layer = 0;
		std::uint32_t mask = 0;
		bool dirty = false; // to be read again at the next step
		// Neither it nor a node above it is rotated or scaled (as last read):
		// a node above it moved by an offset moves its shapes by that offset.
		bool plain = false;
		bool monitoring = false;
		bool monitorable = false;
		bool overlapping = false; // an area whose list of overlaps is not empty
		// A rigid body: whether the last step left it where `_rest_at` says
		// (to tell one moved by its own code from one the step moved), and
		// whether it still looks for a free point.
		bool resting = false;
		bool unsettled = false;
		CollisionObject2D::Kind kind = CollisionObject2D::Kind::AREA;
		int shape_capacity = 0; // the places kept for it in the shape list
		int order = 0; // place among the rigid bodies of this step
		int own_watch = -1; // the watch of its own node
		double inverse_mass = 0.0;
		// Unless `plain`, the farthest rotated or scaled node up its chain (as
		// last read): that node moved by an offset moves its shapes by that offset.
		const Node2D* tilted_top = nullptr;
	};
	static_assert(sizeof(Entry) == 64);
	struct Event {
		int monitor = -1;
		ObjectId monitor_id = 0;
		int other = -1;
		ObjectId other_id = 0;
		bool is_area = false;
		bool entered = false;
	};
	struct Pair {
		int first_shape = 0;
		int second_shape = 0;
		int first_order = 0; // places among the rigid bodies
		int second_order = 0;
		bool circles = false; // two bodies of one circle each: met through their copies in Solver
	};
	// Push-apart state by place among the rigid bodies, packed for the solver's
	// passes. A body of one circle keeps a copy of it here through the step,
	// moved with its shape, so the travel and the passes read neighbours from
	// this short list; a pass moves the copy only, and hands the way moved
	// (`pending`) on to the shape once the pass is over.
	struct Solver {
		Vector2 center;
		double radius = -1.0; // below zero: a body of other shapes, met through the shape list
		double inverse_mass = 0.0;
		Vector2 pending;
		int moved_pass = -1;       // the last pass that moved it
		bool against_wall = false; // pushed out of a wall during this step
		bool set_down = false;     // moved to a free point before the travel
	};
	// Clearance from the obstacles by place among the rigid bodies, measured with the body at `from`.
	struct Gap {
		bool measured = false;
		Vector2 from;
		double gap = 0.0;
	};

	// Depth below which two shapes count as touching rather than overlapping.
	static constexpr double CONTACT_SLOP = 1e-7;
	// How far apart a pair of rigid bodies may be and still be watched by the solver.
	static constexpr double SOLVER_SKIN = 1.0;
	static constexpr int MAX_PUSH_OUT_PASSES = 4;
	// Bodies closer than this count as touching when a walk into them is stopped.
	static constexpr double TOUCH_GAP = 0.25;
	// Bodies left overlapping by more than this after a step look for a free point in the next.
	static constexpr double SETTLED_OVERLAP = 1.0;
	// The push-apart stops once no pair overlaps by more than this.
	static constexpr double SOLVER_TOLERANCE = 0.01;
	static constexpr int MAX_SUBSTEPS = 64;
	// Half the thickness of the thinnest shape of a set: how far it may move
	// per sub-step without jumping over anything as thick as itself.
	static double _thinnest(const WorldShape2D* shapes, int count);

	// The nodes whose transforms place an object's shapes: the object, its
	// shapes and its 2D ancestors, each with the objects it places.
	// The objects one node places. Most nodes place one or two objects (a
	// body and an area below it), kept in place, so telling of a move reads
	// no list kept elsewhere in memory.
	class SlotList {
	public:
		std::size_t size() const { return static_cast<std::size_t>(_size); }
		bool empty() const { return _size == 0; }
		int operator[](std::size_t i) const { return i < IN_PLACE ? _in_place[i] : _rest[i - IN_PLACE]; }
		int& operator[](std::size_t i) { return i < IN_PLACE ? _in_place[i] : _rest[i - IN_PLACE]; }
		void push_back(int slot) {
			if (_size < static_cast<int>(IN_PLACE)) {
				_in_place[_size] = slot;
			} else {
				_rest.push_back(slot);
			}
			++_size;
		}
		void pop_back() {
			if (_size > static_cast<int>(IN_PLACE)) {
				_rest.pop_back();
			}
			--_size;
		}
		void clear() {
			_rest.clear();
			_size = 0;
		}
		template <class F>
		void for_each(F&& visit) const {
			const int in_place = std::min(_size, static_cast<int>(IN_PLACE));
			for (int i = 0; i < in_place; ++i) {
				visit(_in_place[i]);
			}
			for (std::size_t i = 0; _size > static_cast<int>(IN_PLACE) && i < _rest.size(); ++i) {
				visit(_rest[i]);
			}
		}

	private:
		static constexpr std::size_t IN_PLACE = 2;
		int _in_place[IN_PLACE] = {-1, -1};
		int _size = 0;
		std::vector<int> _rest;
	};
	struct alignas(64) Watch { // one cache line each
		const Node2D* node = nullptr; // null once destroyed
		SlotList slots;
		bool shape = false; // a shape node: it places only some of an object's shapes
		bool bodies = false; // it places a body (or did since it was taken)
	};
	// A move of a watched node that places areas only, by an offset, kept
	// for the next step: the step applies them in a row, reading the
	// watches, objects and shapes ahead, instead of one cache miss after
	// another as every projectile moves.
	struct Shift {
		int token = 0;
		Vector2 offset;
	};
	std::vector<Shift> _shifts;
	void _apply_shifts();
	// Asks ahead for the first object (entry and shapes) that kept move `shift` places.
	void _fetch_shifted(std::size_t shift) const;
	ParallelFrom _parallel_from;
	// Many kept moves are applied on the worker threads: each object placed
	// by one move alone is moved by the thread that takes that move; those
	// placed by more (a move of a node above several) follow on this thread
	// in order, as do the objects asked to be read again.
	void _apply_shifts_on_threads();
	// What a kept move does to one object it places: moves its shapes, or
	// (true) asks for the object to be read again.
	bool _shift_one(const Shift& shift, int slot) {
		Entry& entry = _entries[static_cast<std::size_t>(slot)];
		if (!entry.object || entry.dirty) {
			return false;
		}
		const Node2D* node = entry.plain ? nullptr : _watches[static_cast<std::size_t>(shift.token)].node;
		if (entry.plain || (node && entry.tilted_top == node)) {
			_translate_shapes(entry, shift.offset);
			return false;
		}
		return true;
	}
	std::vector<int> _shift_seen;   // by slot: _shift_stamp when a move of this batch places it
	std::vector<int> _shift_shared; // by slot: _shift_stamp when more than one does (or a long list)
	int _shift_stamp = 0;
	std::vector<std::uint8_t> _shift_marks; // by move: a bit for each object it asks to be read again
	void _transform_changed(int node_token, const Vector2* moved_by) override;
	void _transform_node_gone(int node_token) override;
	void _watch(const Node2D& node, int slot, bool shape = false);
	// An object's place in the list of a watch.
	struct WatchLink {
		int token = 0;
		int place = 0;
	};
	void _unwatch(WatchLink link);
	void _mark(int slot) {
		Entry& entry = _entries[static_cast<std::size_t>(slot)];
		if (!entry.dirty) {
			entry.dirty = true;
			_dirty.push_back(slot);
		}
	}
	// Moves the shapes filed for an entry by a global offset.
	void _translate_shapes(const Entry& entry, Vector2 offset) {
		for (int i = 0; i < entry.shape_count; ++i) {
			_shapes[static_cast<std::size_t>(entry.shape_begin + i)].translate(offset);
		}
	}
	// Calls `visit(slot)` for each object a watch places: from its packed
	// record when that lists them, else from the watch itself.
	template <class F>
	void _for_each_watched(int token, F&& visit) {
		const HotWatch& hot = _hot_watches[static_cast<std::size_t>(token)];
		if (hot.count >= 0) {
			for (int i = 0; i < hot.count; ++i) {
				visit(hot.slots[i]);
			}
		} else {
			_watches[static_cast<std::size_t>(token)].slots.for_each(visit);
		}
	}

	void _refresh_order();
	void _sync_shapes();
	// Reads every object again, packing the shape list.
	void _pack_shapes();
	void _read_entry(int slot);
	void _read_fields(Entry& entry);
	static bool _is_obstacle(const Entry& entry) {
		return entry.kind == CollisionObject2D::Kind::STATIC || entry.kind == CollisionObject2D::Kind::CHARACTER ||
			   (entry.kind == CollisionObject2D::Kind::RIGID && entry.inverse_mass <= 0.0);
	}
	void _blank_range(const Entry& entry);
	void _append_shapes(const CollisionObject2D& object, const Transform2D& transform);
	// _append_shapes for the commonest object; false (and nothing added) for any other.
	bool _append_plain_circle(const CollisionObject2D& object);
	void _move_rigid_bodies(double delta);
	void _prefetch_rigid_entry(std::size_t place) const {
		if (place < _rigid_by_id.size()) {
			__builtin_prefetch(&_entries[static_cast<std::size_t>(_rigid_by_id[place])]);
		}
	}
	void _file_rigid_shapes(double reach);
	// The pairs of filed shapes within `reach` of each other (the reach they were filed with).
	void _find_rigid_pairs(double reach);
	// Those of the bodies set down since they were filed, where they are now.
	void _pair_set_down(double reach);
	// Moves the rigid bodies put down on top of another since the last step
	// to a free point near by; true when any moved.
	bool _set_down_on_free_points();
	// Bodies per cell, for the look for free points: counted when first needed in a step.
	void _count_occupancy();
	int _occupancy_index(Vector2 point) const;
	int _occupancy_at(Vector2 point) const;
	void _move_occupancy(std::optional<Vector2> from, Vector2 to);
	// The deepest overlap of the body at `slot` moved by `offset` with what
	// it meets (stopping once past `enough`); `push`, if given, gathers the
	// ways out of each overlap.
	double _deepest_overlap(int slot, Vector2 offset, double enough, Vector2* push) const;
	// Whether moving the body's box `own` by `offset` passes through an obstacle.
	bool _path_walled(int slot, const Rect2& own, Vector2 offset) const;
	Vector2 _unblocked_motion(int slot, Vector2 motion) const;
	const Entry& _entry_of_shape(int shape) const {
		return _entries[static_cast<std::size_t>(_shape_entry[static_cast<std::size_t>(shape)])];
	}
	void _translate(int slot, Vector2 offset);
	// Moves a rigid body in a pass of the push-apart: a circle's copy only
	// (handed on by _settle_pending), any other body at once.
	void _nudge(int order, int slot, Vector2 offset);
	void _settle_pending(int order);
	bool _push_out_of_obstacles(int slot);
	double _obstacle_gap(const Entry& entry) const;
	void _build_grid();
	void _build_body_grid();
	void _detect_overlaps();
	// Seen-markers by slot for the look-ups of one thread (by the worker
	// pool's thread index; the first one is this thread's, which motion tests
	// use too): a slot bearing `value` in `stamp` was met by the look-up under way.
	struct alignas(64) Marks { // one thread's each, apart from the others' cache lines
		std::vector<int> stamp;
		std::vector<int> listed; // `value` when the area looked at holds it in its overlaps
		int value = 0;
		std::vector<Area2D::Overlap> found;
	};
	std::vector<Marks> _marks;
	static void _next_stamp(Marks& marks);
	// Areas are looked at in blocks of this many (by id order), each block
	// gathering its events apart; the blocks are joined in order, so the
	// events are the same whichever threads looked.
	static constexpr std::size_t DETECT_BLOCK = 48;
	struct alignas(64) DetectBlock {
		std::vector<Event> events;
		std::size_t visits = 0;
	};
	std::vector<DetectBlock> _detect_blocks;
	// Reads the step's shapes and grids and the area's overlaps only: safe on any thread.
	void _detect_for(int slot, const Area2D& area, Marks& marks, std::vector<Event>& events, std::size_t& visits) const;
	void _dispatch();
	// Notes that the monitor at `slot` has signalled `other` entering / is
	// signalling it leaving; false when that is already so / was not so.
	bool _link(int slot, Area2D& monitor, const Area2D::Overlap& other);
	bool _unlink(int slot, Area2D& monitor, ObjectId other_id, int other_slot);
	void _emit(Area2D& monitor, CollisionObject2D& other, bool is_area, bool entered);
	// With the values in force now / as read at the start of the step.
	bool _blocks(const Entry& mover, const Entry& other) const;
	static bool _blocks_in_step(const Entry& mover, const Entry& other) { return (mover.mask & other.layer) != 0; }

	SceneTree& _tree;
	std::vector<Entry> _entries;
	std::vector<int> _free_slots;
	std::vector<int> _areas_by_id;
	std::vector<int> _rigid_by_id;
	std::vector<ObjectId> _area_ids; // the instance ids of those, side by side
	std::vector<ObjectId> _rigid_ids;
	std::vector<std::pair<ObjectId, int>> _order_fresh; // registered since the lists were brought up to date
	std::vector<std::pair<ObjectId, int>> _order_merged;
	std::vector<int> _fresh_slots; // registered since the grid was built
	// By slot: the monitoring areas whose overlaps hold the object (the other
	// side of Area2D::_overlaps), so one leaving the tree can tell them.
	std::vector<std::vector<int>> _watchers;
	bool _order_dirty = false;
	int _live_count = 0;

	std::vector<Watch> _watches;
	// By watch, packed (two to a cache line): what a move reads first. A
	// watch placing up to HOT_SLOTS objects (a projectile's hitbox; an enemy
	// with its hurtbox, hitbox and detection areas) lists them here too, so
	// a move reads its watch's full record only for a rotated or scaled
	// object (or a watch of more objects).
	static constexpr int HOT_SLOTS = 6;
	struct alignas(32) HotWatch {
		std::int32_t slots[HOT_SLOTS] = {-1, -1, -1, -1, -1, -1};
		std::int8_t count = 0;     // the objects listed in `slots`; -1: more than HOT_SLOTS, listed in the watch only
		std::uint8_t at_once = 0;  // a shape, or it places a body: its moves are read at once, not kept as shifts
		std::uint8_t shape = 0;    // a shape node
	};
	std::vector<HotWatch> _hot_watches;
	// Brings the packed record, and the token its node hands back, up to date with the watch.
	void _sync_hot_watch(int token);
	// The token a watched node hands back with each notice: its watch, and
	// whether its moves are kept as shifts for the step (told without
	// reading anything, as each projectile moves).
	static int _node_token(int watch, bool kept) { return watch * 2 + (kept ? 1 : 0); }
	static int _watch_of(int node_token) { return node_token >> 1; }
	static bool _kept_for_step(int node_token) { return (node_token & 1) != 0; }
	std::vector<int> _free_watches;
	std::vector<std::vector<WatchLink>> _slot_watches; // by slot: the watches that list it
	std::vector<int> _dirty;                     // slots to read again at the next step
	int _muted_slot = -1; // moved by the step itself: no need to read it again
	Vector2 _muted_offset; // and how far, which moves the objects below it as far
	bool _repack = true;                         // every object is read again at the next step
	bool _obstacles_dirty = true;
	std::size_t _dead_shapes = 0; // places in the shape list no object holds

	std::vector<WorldShape2D> _shapes;
	std::vector<int> _shape_entry;
	std::vector<std::uint32_t> _shape_layer; // the layer monitors see it on (0: not seen)
	std::vector<int> _obstacle_shapes;       // shapes of bodies the server does not move
	std::uint32_t _seen = 0;                 // every layer some monitoring area looks for
	bool _seen_dirty = true;                 // to be worked out again at the next step
	struct Obstacle {
		Rect2 box;
		std::uint32_t layer = 0;
		int slot = -1;
	};
	std::vector<Obstacle> _few_obstacles; // the obstacles, while few enough to be looked at one by one
	// What monitoring areas can see, by place in _visible: a grid for each of
	// the first MOST_LAYER_GRIDS layers met, so a monitor looking for
	// projectiles scans cells of small projectiles only, passing over the
	// bodies and wide areas on other layers; `_grid` takes the rest.
	static constexpr std::size_t MOST_LAYER_GRIDS = 8;
	struct LayerGrid {
		std::uint32_t layer = 0;
		SpatialGrid grid;
	};
	std::vector<LayerGrid> _layer_grids;
	std::size_t _layer_grids_used = 0;
	SpatialGrid& _grid_for_layer(std::uint32_t layer);
	SpatialGrid _grid;
	// Those shapes, in the order filed, packed for the monitors' look-ups: a
	// circle's centre and radius (below zero: another shape, read from the
	// shape list), the shape and the slot of its object.
	struct Visible {
		Vector2 center;
		double radius = -1.0;
		int shape = 0;
		int slot = -1;
	};
	std::vector<Visible> _visible;
	// Laid out in the grids' cell order, so the shapes a look-up meets one
	// after another lie side by side: worth it when the last step's look-ups
	// met at least as many shapes as are filed.
	void _order_visible();
	std::size_t _visits = 0; // shapes the look-ups met in the last step
	std::vector<Visible> _visible_scratch;
	std::vector<std::int32_t> _visible_places; // by place as filed: its place in cell order
	SpatialGrid _body_grid; // every body, for motion tests; built when first needed in a step
	SpatialGrid _obstacles;
	SpatialGrid _rigid_grid;
	std::vector<Pair> _pairs;
	struct RigidShape {
		int shape = 0;
		int order = 0;
		std::uint32_t layer = 0;
		std::uint32_t mask = 0;
	};
	std::vector<RigidShape> _rigid_shapes; // the shapes filed in _rigid_grid, by their value there
	std::vector<int> _filed_begin;         // by place among the rigid bodies: its first number there (-1: not filed)
	std::vector<std::pair<std::int32_t, std::int32_t>> _touching; // pairs of those, lower number first
	struct alignas(64) BandPairs { // those found in one band of the grid's rows, by one thread
		std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
	};
	std::vector<BandPairs> _band_pairs;
	std::vector<int> _touching_begin;
	std::vector<Solver> _solver;
	std::vector<Gap> _gaps;
	std::vector<Vector2> _motion; // by place among the rigid bodies: its velocity times the tick
	std::vector<int> _set_down; // rigid bodies moved to a free point in this step
	// The boxes of those, by the cells of the grid they cover, looked up while more are set down.
	class PlacedCells {
	public:
		void clear() {
			_cells.clear();
			_wide.clear();
		}
		void insert(const Rect2& box, int slot);
		template <class F>
		void query(const Rect2& box, F&& visit) const {
			for (const auto& [wide_box, slot] : _wide) {
				if (SpatialGrid::touches(wide_box, box)) {
					visit(slot);
				}
			}
			if (_cells.empty()) {
				return;
			}
			const long long x0 = _cell(box.position.x), x1 = _cell(box.position.x + box.size.x);
			const long long y0 = _cell(box.position.y), y1 = _cell(box.position.y + box.size.y);
			auto visit_cell = [&](long long x, long long y, const std::vector<std::pair<Rect2, int>>& placed) {
				for (const auto& [placed_box, slot] : placed) {
					// Reported in the first cell both cover only.
					if (SpatialGrid::touches(placed_box, box) && x == std::max(x0, _cell(placed_box.position.x)) &&
							y == std::max(y0, _cell(placed_box.position.y))) {
						visit(slot);
					}
				}
			};
			if (static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1) > static_cast<double>(_cells.size())) {
				// A box wider than what is filed: every filed cell is looked at instead.
				for (const auto& [key, placed] : _cells) {
					const auto x = static_cast<long long>(static_cast<std::int32_t>(static_cast<std::uint64_t>(key) >> 32));
					const auto y = static_cast<long long>(static_cast<std::int32_t>(static_cast<std::uint64_t>(key) & 0xffffffffu));
					if (x >= x0 && x <= x1 && y >= y0 && y <= y1) {
						visit_cell(x, y, placed);
					}
				}
				return;
			}
			for (long long y = y0; y <= y1; ++y) {
				for (long long x = x0; x <= x1; ++x) {
					const auto found = _cells.find(_key(x, y));
					if (found != _cells.end()) {
						visit_cell(x, y, found->second);
					}
				}
			}
		}

	private:
		static constexpr double CELL = 64.0;
		static constexpr long long MOST_CELLS = 8; // a side; wider boxes are looked at by every query
		// Pinned to a range the keys can hold; NaN counts as the lowest cell.
		static long long _cell(double coordinate) {
			const double cell = coordinate / CELL;
			if (!(cell > -1e9)) {
				return -1000000000LL;
			}
			return static_cast<long long>(std::floor(std::min(cell, 1e9)));
		}
		static std::int64_t _key(long long x, long long y) {
			return static_cast<std::int64_t>((static_cast<std::uint64_t>(x) << 32) ^ (static_cast<std::uint64_t>(y) & 0xffffffffu));
		}
		std::unordered_map<std::int64_t, std::vector<std::pair<Rect2, int>>> _cells;
		std::vector<std::pair<Rect2, int>> _wide;
	};
	PlacedCells _set_down_cells;
	std::size_t _search_start = 0; // place among the rigid bodies where the look for free points goes on
	std::vector<int> _occupancy;
	std::vector<Vector2> _occupancy_centers;
	double _occupancy_cell = 64.0;
	double _occupancy_left = 0.0;
	double _occupancy_top = 0.0;
	int _occupancy_width = 0;
	int _occupancy_height = 0;
	std::vector<int> _adjacent_begin; // by place among the rigid bodies, into _adjacent
	std::vector<int> _adjacent;       // indexes into _pairs
	std::vector<int> _cursor;
	std::vector<std::uint64_t> _live_pairs; // the solver's pairs to look at in this pass, one bit each
	std::vector<std::uint64_t> _next_pairs; // and in the next one
	// By slot, side by side: the instance id of the object there (0: none)
	// and whether it is an area, what a look-up by id reads first, so the
	// walks over overlaps and lists read no entry for it.
	struct Key {
		ObjectId id = 0;
		bool is_area = false;
	};
	std::vector<Key> _keys;
	// By slot: a rigid body's rest point, where the last step left it (the centre of its first shape's box).
	std::vector<Vector2> _rest_at;
	// By place among the rigid bodies: how far the step has moved it so far.
	std::vector<Vector2> _moved;
	std::vector<int> _found;
	std::vector<Event> _events;

	double _tick_length;
	int _solver_iterations = DEFAULT_SOLVER_ITERATIONS;
	bool _in_tick = false;
	bool _body_grid_built = false;
};

// Registers the collision objects, bodies and shapes with the ClassDB (after
// register_core_types), so scene files can name them and deferred sets reach
// their switches. Safe to call more than once. Shapes themselves are set in
// code (CollisionShape2D::set_shape).
void register_physics_types();

} // namespace engine
