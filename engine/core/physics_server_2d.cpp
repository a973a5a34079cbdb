/*
 * Runs the physics of one scene tree: each step brings a list of world-space shapes up to date,
 * moves rigid bodies, files the visible shapes in grids, finds what each area overlaps and then
 * signals the changes. An object holds a slot, an index shared by the per-object tables; slots are
 * reused, so a reference kept for later pairs the slot with an instance id. Node moves arrive
 * through watches and either shift the stored shapes or mark the object to be read again. Swept
 * body tests borrow the end of the shape list as scratch.
 */
#include "engine/core/physics_server_2d.h"

#include "engine/core/area_2d.h"
#include "engine/core/character_body_2d.h"
#include "engine/core/class_db.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/physics_body_2d.h"
#include "engine/core/project_settings.h"
#include "engine/core/rigid_body_2d.h"
#include "engine/core/static_body_2d.h"
#include "engine/core/worker_pool.h"

#include <algorithm>
#include <limits>
#include <cmath>

namespace engine {

namespace {
using Kind = CollisionObject2D::Kind;
bool is_body(Kind kind) { return kind != Kind::AREA; }
} // namespace

// Gives `_test_motion` its sampling step: the smallest half-width among the shapes. A 10 by 4 box
// gives 2, a circle its radius. The lower bound of 0.5 keeps a tiny or zero-sized shape from
// making the step vanish, as the motion's length is divided by it.
double PhysicsServer2D::_thinnest(const WorldShape2D* shapes, int count) {
	double best = 1e30;
	for (int i = 0; i < count; ++i) {
		const WorldShape2D& shape = shapes[i];
		double extent = shape.radius;
		if (shape.count == 4) {
			extent = std::min((shape.points[1] - shape.points[0]).length(), (shape.points[2] - shape.points[1]).length()) * 0.5;
		}
		best = std::min(best, extent);
	}
	return std::max(best, 0.5);
}

PhysicsServer2D::PhysicsServer2D(SceneTree& tree)
	: _tree(tree), _grid(DEFAULT_CELL_SIZE), _body_grid(DEFAULT_CELL_SIZE), _obstacles(DEFAULT_CELL_SIZE),
	  _rigid_grid(DEFAULT_CELL_SIZE),
	  _tick_length(ProjectSettings::get().physics_step()) {
	// The front set of marks has to exist from the start: `_register` grows it with each new slot
	// and `_test_motion` uses it. Sets for further threads are added in `_detect_overlaps`.
	_marks.resize(1);
	// The tick counts as under way from this signal on, not just from `physics_step`, until the
	// deferred call queued there clears the flag.
	_tree.physics_frame.connect([this] { _in_tick = true; });
}

// Objects and nodes may outlive the server and must not call back into it. A slot of -1 stops an
// object's destructor and change notes, and the nodes lose their listener.
PhysicsServer2D::~PhysicsServer2D() {
	for (Entry& entry : _entries) {
		if (entry.object) {
			entry.object->_physics_slot = -1;
		}
	}
	for (Watch& watch : _watches) {
		if (watch.node && !watch.slots.empty()) {
			watch.node->_set_transform_listener(nullptr, -1);
		}
	}
}

// Passes one node's move on to the objects watching it. A move with a known offset is kept for the
// step or applied to the stored shapes at once; any other marks the objects for a full read.
// Shifting is right for an object with nothing tilted in its chain, or when the moved node is its
// topmost tilted one: nothing above that node turns or scales the offset, so it is a global one.
void PhysicsServer2D::_transform_changed(int node_token, const Vector2* moved_by) {
	// Moved by the step itself: what hangs below the body moves by the same global offset.
	const bool by_step = _muted_slot >= 0;
	const int token = _watch_of(node_token);
	// The commonest move, a projectile's, is told by its token alone to be kept for the step.
	if (!by_step && moved_by && _kept_for_step(node_token)) {
		// Areas are looked at only by the step: their shapes can follow then.
		_shifts.push_back({token, *moved_by});
		// With 100 live objects the list may grow to 1024 + 400 = 1424 moves before it is worked
		// off here.
		if (_shifts.size() > 1024 + 4 * static_cast<std::size_t>(_live_count)) {
			_apply_shifts(); // no step for a long while (nodes moved with physics stopped): kept bounded
		}
		return;
	}
	const HotWatch& hot = _hot_watches[static_cast<std::size_t>(token)];
	// A moved shape node shifts one shape of its object, not all of them, so its offset cannot be
	// applied to the whole entry and the object is read again instead.
	const bool shifted = by_step || (moved_by && hot.shape == 0);
	const Vector2 offset = by_step ? _muted_offset : (moved_by ? *moved_by : Vector2());
	auto visit = [&](int slot) __attribute__((always_inline)) {
		// The body the step is moving is left out; the others below the moved node follow it. With
		// nothing muted the value is negative and matches no slot.
		if (slot == _muted_slot) {
			return;
		}
		Entry& entry = _entries[static_cast<std::size_t>(slot)];
		// An entry already marked is not shifted: it will be read whole from its nodes, which hold
		// the new place.
		if (shifted && !entry.dirty &&
				(by_step || entry.plain || entry.tilted_top == _watches[static_cast<std::size_t>(token)].node)) {
			_translate_shapes(entry, offset);
		} else {
			_mark(slot);
		}
	};
	_for_each_watched(token, visit);
}

// A hint for the cache with no effect on results. It fetches just the first object of the watch; a
// count of 0 (none) or -1 (too many for the packed record) leaves nothing to fetch here.
void PhysicsServer2D::_fetch_shifted(std::size_t shift) const {
	const HotWatch& watch = _hot_watches[static_cast<std::size_t>(_shifts[shift].token)];
	if (watch.count > 0) {
		const Entry& entry = _entries[static_cast<std::size_t>(watch.slots[0])];
		__builtin_prefetch(&entry);
		__builtin_prefetch(_shapes.data() + entry.shape_begin);
	}
}

void PhysicsServer2D::_apply_shifts() {
	// As _transform_changed would have at the time; an object read again
	// anyway (marked since, or registered under the node since) is left to that.
	const std::size_t count = _shifts.size();
	// Threads are used from a set number of moves up, and just when the pool has more than one.
	if (count >= _parallel_from.moves && WorkerPool::shared().thread_count() > 1) {
		_apply_shifts_on_threads();
		_shifts.clear();
		return;
	}
	constexpr std::size_t WATCHES_AHEAD = 8, ENTRIES_AHEAD = 4;
	for (std::size_t i = 0; i < count; ++i) {
		if (i + WATCHES_AHEAD < count) {
			__builtin_prefetch(&_hot_watches[static_cast<std::size_t>(_shifts[i + WATCHES_AHEAD].token)]);
		}
		if (i + ENTRIES_AHEAD < count) {
			_fetch_shifted(i + ENTRIES_AHEAD);
		}
		const Shift& shift = _shifts[i];
		_for_each_watched(shift.token, [&](int slot) __attribute__((always_inline)) {
			if (_shift_one(shift, slot)) {
				_mark(slot);
			}
		});
	}
	_shifts.clear();
}

// Works in three passes: find the objects placed by more than one move, shift the others on
// threads, then do the shared ones in order on this thread. A cell equal to the current stamp
// means yes, which saves clearing the tables. If two moves list slot 7, the first writes seen[7]
// and the second finds it there and writes shared[7].
void PhysicsServer2D::_apply_shifts_on_threads() {
	const std::size_t count = _shifts.size();
	if (_shift_seen.size() < _entries.size()) {
		_shift_seen.resize(_entries.size(), 0);
		_shift_shared.resize(_entries.size(), 0);
	}
	// At the largest int the tables are zeroed and stamps start again from 1, so that no old stamp
	// can equal a new one.
	if (_shift_stamp == std::numeric_limits<int>::max()) {
		std::fill(_shift_seen.begin(), _shift_seen.end(), 0);
		std::fill(_shift_shared.begin(), _shift_shared.end(), 0);
		_shift_stamp = 0;
	}
	const int stamp = ++_shift_stamp;
	// Which objects more than one move places (the packed records only: no entry is read).
	constexpr std::size_t WATCHES_AHEAD = 8;
	for (std::size_t i = 0; i < count; ++i) {
		if (i + WATCHES_AHEAD < count) {
			__builtin_prefetch(&_hot_watches[static_cast<std::size_t>(_shifts[i + WATCHES_AHEAD].token)]);
		}
		const int token = _shifts[i].token;
		const HotWatch& hot = _hot_watches[static_cast<std::size_t>(token)];
		if (hot.count >= 0) {
			for (int k = 0; k < hot.count; ++k) {
				const auto slot = static_cast<std::size_t>(hot.slots[k]);
				// A node that moved twice lists its objects twice, so they count as shared too,
				// and both offsets are applied one after the other by the last pass.
				if (_shift_seen[slot] == stamp) {
					_shift_shared[slot] = stamp;
				}
				_shift_seen[slot] = stamp;
			}
		} else {
			// A watch too long for the packed record is left to the last pass as a whole: its
			// objects are all marked as shared, and its count of -1 makes the threaded loop do
			// nothing.
			_watches[static_cast<std::size_t>(token)].slots.for_each([&](int slot) {
				_shift_seen[static_cast<std::size_t>(slot)] = stamp;
				_shift_shared[static_cast<std::size_t>(slot)] = stamp;
			});
		}
	}
	// The objects of one move each: no two threads reach the same entry or shapes.
	_shift_marks.resize(count);
	WorkerPool::shared().for_ranges(count, 128, [this, stamp](std::size_t begin, std::size_t end) {
		constexpr std::size_t ENTRIES_AHEAD = 4;
		for (std::size_t i = begin; i < end; ++i) {
			if (i + ENTRIES_AHEAD < end) {
				_fetch_shifted(i + ENTRIES_AHEAD);
			}
			const Shift& shift = _shifts[i];
			const HotWatch& hot = _hot_watches[static_cast<std::size_t>(shift.token)];
			// Bit k stands for the k-th object of the watch: if objects 0 and 2 must be read
			// again, the byte is 0b101. It has room for 8, so HOT_SLOTS must not go past that.
			std::uint8_t marks = 0;
			for (int k = 0; k < hot.count; ++k) {
				const int slot = hot.slots[k];
				if (_shift_shared[static_cast<std::size_t>(slot)] != stamp && _shift_one(shift, slot)) {
					// The flag belongs to an entry no other thread touches, but `_dirty` is one
					// list for all, so the slot is added to it in the last pass.
					_entries[static_cast<std::size_t>(slot)].dirty = true;
					marks = static_cast<std::uint8_t>(marks | (1u << k));
				}
			}
			_shift_marks[i] = marks;
		}
	});
	// In order: the objects shared by moves, and the list of those to read again.
	for (std::size_t i = 0; i < count; ++i) {
		const Shift& shift = _shifts[i];
		const HotWatch& hot = _hot_watches[static_cast<std::size_t>(shift.token)];
		if (hot.count < 0) {
			_watches[static_cast<std::size_t>(shift.token)].slots.for_each([&](int slot) {
				if (_shift_one(shift, slot)) {
					_mark(slot);
				}
			});
			continue;
		}
		for (int k = 0; k < hot.count; ++k) {
			const int slot = hot.slots[k];
			if (_shift_shared[static_cast<std::size_t>(slot)] == stamp) {
				if (_shift_one(shift, slot)) {
					_mark(slot);
				}
			} else if ((_shift_marks[i] >> k) & 1u) {
				// The thread has already set the entry's dirty flag; what is left is to list the
				// slot.
				_dirty.push_back(slot);
			}
		}
	}
}

// Rebuilds the packed copy of a watch, which the move code reads instead of the full record where
// it can, so it must run after each change to the list or flags. A list longer than HOT_SLOTS is
// shown as -1. The node's token is renewed too, as it carries whether moves may wait for the step:
// they may when the watch has neither a body nor a shape node.
void PhysicsServer2D::_sync_hot_watch(int token) {
	const Watch& watch = _watches[static_cast<std::size_t>(token)];
	HotWatch& hot = _hot_watches[static_cast<std::size_t>(token)];
	const std::size_t listed = watch.slots.size();
	hot.count = listed > HOT_SLOTS ? std::int8_t{-1} : static_cast<std::int8_t>(listed);
	for (std::size_t i = 0; i < static_cast<std::size_t>(HOT_SLOTS); ++i) {
		hot.slots[i] = i < listed ? watch.slots[i] : -1;
	}
	hot.at_once = watch.shape || watch.bodies ? 1 : 0;
	hot.shape = watch.shape ? 1 : 0;
	if (watch.node && watch.node->_get_transform_listener() == this) {
		watch.node->_set_transform_listener(this, _node_token(token, hot.at_once == 0));
	}
}

// The pointer is dropped so that the vanished node is not called later. The watch keeps its slots
// until the objects themselves let go of it.
void PhysicsServer2D::_transform_node_gone(int node_token) {
	_watches[static_cast<std::size_t>(_watch_of(node_token))].node = nullptr;
}

// Adds an object to a node's watch. Objects can share an ancestor, so a node that already has this
// server as listener leads back to its watch by its token; otherwise a freed index is taken before
// the tables grow. The link stored for the slot notes the place in the watch's list, so `_unwatch`
// can remove it without a search.
void PhysicsServer2D::_watch(const Node2D& node, int slot, bool shape) {
	int token = 0;
	if (node._get_transform_listener() == this) {
		token = _watch_of(node._get_transform_listener_token());
	} else {
		if (!_free_watches.empty()) {
			token = _free_watches.back();
			_free_watches.pop_back();
		} else {
			token = static_cast<int>(_watches.size());
			_watches.emplace_back();
			_hot_watches.emplace_back();
		}
		_watches[static_cast<std::size_t>(token)].node = &node;
		_watches[static_cast<std::size_t>(token)].slots.clear();
		_watches[static_cast<std::size_t>(token)].shape = false;
		_watches[static_cast<std::size_t>(token)].bodies = false;
		// The token says at first that moves may wait; `_sync_hot_watch` below corrects it once
		// the flags for shapes and bodies are set.
		node._set_transform_listener(this, _node_token(token, true));
	}
	Watch& watch = _watches[static_cast<std::size_t>(token)];
	_slot_watches[static_cast<std::size_t>(slot)].push_back({token, static_cast<int>(watch.slots.size())});
	watch.slots.push_back(slot);
	// These flags are only added to while the watch is in use. They are cleared when its index is
	// taken for a node again.
	watch.shape |= shape;
	watch.bodies |= is_body(_entries[static_cast<std::size_t>(slot)].kind);
	_sync_hot_watch(token);
}

// Removing place 1 from [4, 9, 6] gives [4, 6]: slot 6 moves from place 2 to place 1, and its own
// link has to be changed to match, or a later removal would take out the wrong object.
void PhysicsServer2D::_unwatch(WatchLink link) {
	// The last of the watch's objects takes the place let go, and its link is told so.
	Watch& watch = _watches[static_cast<std::size_t>(link.token)];
	const auto last = static_cast<int>(watch.slots.size()) - 1;
	if (link.place != last) {
		const int moved = watch.slots[static_cast<std::size_t>(last)];
		watch.slots[static_cast<std::size_t>(link.place)] = moved;
		for (WatchLink& other : _slot_watches[static_cast<std::size_t>(moved)]) {
			if (other.token == link.token && other.place == last) {
				other.place = link.place;
			}
		}
	}
	watch.slots.pop_back();
	_sync_hot_watch(link.token);
	// The last object has gone. The listener is taken off after the sync above, which would
	// otherwise hand the node its token again.
	if (watch.slots.empty()) {
		if (watch.node) {
			watch.node->_set_transform_listener(nullptr, -1);
		}
		watch.node = nullptr;
		_free_watches.push_back(link.token);
	}
}

void PhysicsServer2D::_note_changed(int slot) {
	if (slot >= 0 && static_cast<std::size_t>(slot) < _entries.size()) {
		_mark(slot);
	}
}

void PhysicsServer2D::_shape_added(int slot, CollisionShape2D& shape) {
	_watch(shape, slot, true);
	_mark(slot);
}

void PhysicsServer2D::_shape_removed(int slot, CollisionShape2D& shape) {
	if (shape._get_transform_listener() == this) {
		const int token = _watch_of(shape._get_transform_listener_token());
		std::vector<WatchLink>& watches = _slot_watches[static_cast<std::size_t>(slot)];
		if (auto found = std::find_if(watches.begin(), watches.end(),
					[token](const WatchLink& link) { return link.token == token; });
				found != watches.end()) {
			// Copied and taken out of the object's list first, since `_unwatch` goes through these
			// lists itself to renumber places. The order of the links carries no meaning, so the
			// last one fills the gap.
			const WatchLink link = *found;
			*found = watches.back();
			watches.pop_back();
			_unwatch(link);
		}
	}
	_mark(slot);
}

PhysicsServer2D& PhysicsServer2D::of(SceneTree& tree) {
	if (PhysicsServer2D* server = tree.get_server<PhysicsServer2D>()) {
		return *server;
	}
	return tree.add_server(std::make_unique<PhysicsServer2D>(tree));
}

// The grids must agree on one cell size; layer grids made later copy it from `_grid`.
void PhysicsServer2D::set_cell_size(double size) {
	_grid.set_cell_size(size);
	for (LayerGrid& layer_grid : _layer_grids) {
		layer_grid.grid.set_cell_size(size);
	}
	_body_grid.set_cell_size(size);
	_obstacles.set_cell_size(size);
	_rigid_grid.set_cell_size(size);
}

void PhysicsServer2D::set_solver_iterations(int iterations) { _solver_iterations = std::max(1, iterations); }

void PhysicsServer2D::apply_at_end_of_tick(const Object& guard, std::function<void()> change) {
	if (_in_tick) {
		_tree.call_deferred(ObjectRef(&guard), std::move(change));
	} else {
		change();
	}
}

// The id tells whether the slot still belongs to the object meant: slot 5 noted with id 40 gives
// null once slot 5 holds id 77.
CollisionObject2D* PhysicsServer2D::get_object(int slot, ObjectId id) const {
	if (slot < 0 || static_cast<std::size_t>(slot) >= _entries.size()) {
		return nullptr;
	}
	return _keys[static_cast<std::size_t>(slot)].id == id ? _entries[static_cast<std::size_t>(slot)].object : nullptr;
}

void PhysicsServer2D::_register(CollisionObject2D& object) {
	if (object._physics_slot >= 0) {
		return;
	}
	int slot = 0;
	if (!_free_slots.empty()) {
		slot = _free_slots.back();
		_free_slots.pop_back();
	} else {
		slot = static_cast<int>(_entries.size());
		_entries.emplace_back();
		_keys.emplace_back();
		_rest_at.emplace_back();
		// The tables indexed by slot grow together. Just the front marks grow here; those of other
		// threads catch up when they next look for overlaps.
		_marks.front().stamp.push_back(0);
		_marks.front().listed.push_back(0);
		_watchers.emplace_back();
		_slot_watches.emplace_back();
	}
	Entry& entry = _entries[static_cast<std::size_t>(slot)];
	// The slot keeps its places in the shape list.
	const int shape_begin = entry.shape_begin, shape_capacity = entry.shape_capacity;
	// The kept places spare the list: otherwise each new owner of the slot would take fresh ones
	// at the end and leave the old ones unused.
	entry = Entry();
	entry.shape_begin = shape_begin;
	entry.shape_capacity = shape_capacity;
	entry.object = &object;
	entry.kind = object.get_collision_kind();
	const ObjectId id = object.get_instance_id();
	_keys[static_cast<std::size_t>(slot)] = {id, entry.kind == Kind::AREA};
	_rest_at[static_cast<std::size_t>(slot)] = Vector2();
	object._physics_slot = slot;
	_watch(object, slot);
	// Noted after `_watch`, which is what gives the node its token.
	entry.own_watch = _watch_of(object._get_transform_listener_token());
	for (const Node2D* ancestor : object._physics_ancestors()) {
		_watch(*ancestor, slot);
	}
	for (const CollisionShape2D* shape : object.get_shapes()) {
		_watch(*shape, slot, true);
	}
	_mark(slot);
	// A body grid built before this moment does not hold the object, so `_test_motion` goes
	// through this list as well.
	_fresh_slots.push_back(slot);
	// Areas and rigid bodies are the kinds kept in id-ordered lists; `_refresh_order` merges these
	// in at the next step.
	if (entry.kind == Kind::AREA || entry.kind == Kind::RIGID) {
		_order_fresh.emplace_back(id, slot);
	}
	_order_dirty = true;
	++_live_count;
}

// Takes an object out for good: the areas that see it are told first, then an area drops what it
// saw itself, and then its watches, shape places and slot are given up. Without `announce` the
// links are undone in the same way but no signal is sent.
void PhysicsServer2D::_unregister(CollisionObject2D& object, bool announce) {
	const int slot = object._physics_slot;
	if (slot < 0 || static_cast<std::size_t>(slot) >= _entries.size() ||
			_entries[static_cast<std::size_t>(slot)].object != &object) {
		return;
	}
	const ObjectId id = _keys[static_cast<std::size_t>(slot)].id;
	const bool is_area = object.get_collision_kind() == Kind::AREA;
	// Handlers may make other objects leave (which unlinks them from this
	// one) or ask this one to leave again: the lists are read afresh each
	// time round, and the slot is marked as leaving first.
	object._physics_slot = -1;
	// The watcher with the lowest id is told first, so the order of the signals does not depend on
	// slot numbers. The list itself has no order, hence the search each time.
	while (!_watchers[static_cast<std::size_t>(slot)].empty()) {
		std::vector<int>& current = _watchers[static_cast<std::size_t>(slot)];
		const int watcher = *std::min_element(current.begin(), current.end(), [this](int a, int b) {
			return _keys[static_cast<std::size_t>(a)].id < _keys[static_cast<std::size_t>(b)].id;
		});
		auto& monitor = static_cast<Area2D&>(*_entries[static_cast<std::size_t>(watcher)].object);
		// Unlinked before the signal: the handler finds the object already gone from the area's
		// list, and the loop moves on even if the handler comes back here.
		_unlink(watcher, monitor, id, slot);
		if (announce) {
			_emit(monitor, object, is_area, false);
		}
	}
	if (is_area) {
		auto& area = static_cast<Area2D&>(object);
		while (!area._overlaps.empty()) {
			// Copied, because `_unlink` erases the element it came from.
			const Area2D::Overlap other = area._overlaps.front();
			_unlink(slot, area, other.id, other.slot);
			CollisionObject2D* other_object = get_object(other.slot, other.id);
			if (announce && other_object) {
				_emit(area, *other_object, other.is_area, false);
			}
		}
	}
	// Taken from the list one at a time: each let go may renumber the places of the others.
	std::vector<WatchLink>& links = _slot_watches[static_cast<std::size_t>(slot)];
	while (!links.empty()) {
		const WatchLink link = links.back();
		links.pop_back();
		_unwatch(link);
	}
	_slot_watches[static_cast<std::size_t>(slot)].clear();
	// Looked up after the signals: a handler that registers an object may make the table grow and
	// move its entries.
	Entry& entry = _entries[static_cast<std::size_t>(slot)];
	if (entry.shape_count > 0 && _is_obstacle(entry)) {
		_obstacles_dirty = true;
	}
	// Layer 0 meets no mask, so `_build_grid` passes over the places the object leaves behind.
	_blank_range(entry);
	entry.object = nullptr;
	_keys[static_cast<std::size_t>(slot)] = Key();
	entry.shape_count = 0;
	entry.overlapping = false;
	// Freed after the signals, so an object registered by a handler cannot be given this slot
	// while it is still being emptied.
	_free_slots.push_back(slot);
	_order_dirty = true;
	_seen_dirty = _seen_dirty || is_area;
	--_live_count;
}

// Notes an overlap on both sides: in the monitor's list, kept sorted by id for the binary search,
// and in the other object's list of watchers, which `_unregister` goes by. It returns false for
// one already listed, and the caller then sends no signal.
bool PhysicsServer2D::_link(int slot, Area2D& monitor, const Area2D::Overlap& other) {
	std::vector<Area2D::Overlap>& overlaps = monitor._overlaps;
	auto it = std::lower_bound(overlaps.begin(), overlaps.end(), other.id,
			[](const Area2D::Overlap& overlap, ObjectId value) { return overlap.id < value; });
	if (it != overlaps.end() && it->id == other.id) {
		return false;
	}
	overlaps.insert(it, other);
	_watchers[static_cast<std::size_t>(other.slot)].push_back(slot);
	_entries[static_cast<std::size_t>(slot)].overlapping = true;
	return true;
}

// Undoes `_link` on both sides and returns false when there was nothing to undo. The watchers have
// no order, so the last one fills the gap. The `overlapping` flag stays set while anything is
// listed, which keeps an area that has stopped looking in the search until its exits are
// signalled.
bool PhysicsServer2D::_unlink(int slot, Area2D& monitor, ObjectId other_id, int other_slot) {
	std::vector<Area2D::Overlap>& overlaps = monitor._overlaps;
	auto it = std::lower_bound(overlaps.begin(), overlaps.end(), other_id,
			[](const Area2D::Overlap& overlap, ObjectId value) { return overlap.id < value; });
	if (it == overlaps.end() || it->id != other_id) {
		return false;
	}
	overlaps.erase(it);
	std::vector<int>& watchers = _watchers[static_cast<std::size_t>(other_slot)];
	if (auto found = std::find(watchers.begin(), watchers.end(), slot); found != watchers.end()) {
		*found = watchers.back();
		watchers.pop_back();
	}
	_entries[static_cast<std::size_t>(slot)].overlapping = !overlaps.empty();
	return true;
}

void PhysicsServer2D::_emit(Area2D& monitor, CollisionObject2D& other, bool is_area, bool entered) {
	if (is_area) {
		auto* other_area = static_cast<Area2D*>(&other);
		(entered ? monitor.area_entered : monitor.area_exited).emit(other_area);
	} else {
		auto* body = static_cast<PhysicsBody2D*>(&other);
		(entered ? monitor.body_entered : monitor.body_exited).emit(body);
	}
}

// Leaves the slots of the live areas and of the rigid bodies each in id order, with their ids
// alongside. The order of the overlap signals rests on this.
void PhysicsServer2D::_refresh_order() {
	if (!_order_dirty) {
		return;
	}
	// Objects come and go a few at a time (projectiles every tick): the lists
	// drop those gone and take in those registered since, sorted among
	// themselves and merged in, instead of sorting every object again.
	auto listed = [this](int slot, ObjectId id) { return id != 0 && _keys[static_cast<std::size_t>(slot)].id == id; };
	auto by_id = [](const std::pair<ObjectId, int>& a, const std::pair<ObjectId, int>& b) { return a.first < b.first; };
	std::sort(_order_fresh.begin(), _order_fresh.end(), by_id);
	auto refresh = [&](std::vector<int>& slots, std::vector<ObjectId>& ids, Kind kind) {
		// Compacts in place and keeps the order: slots [3, 5, 8] become [3, 8] when the object of
		// slot 5 is gone or the slot has a new owner.
		std::size_t kept = 0;
		for (std::size_t i = 0; i < slots.size(); ++i) {
			if (listed(slots[i], ids[i])) {
				slots[kept] = slots[i];
				ids[kept] = ids[i];
				++kept;
			}
		}
		slots.resize(kept);
		ids.resize(kept);
		auto fresh_of_kind = [&](const std::pair<ObjectId, int>& fresh) {
			return listed(fresh.second, fresh.first) && _entries[static_cast<std::size_t>(fresh.second)].kind == kind;
		};
		const auto first_fresh = std::find_if(_order_fresh.begin(), _order_fresh.end(), fresh_of_kind);
		if (first_fresh == _order_fresh.end()) {
			return; // nothing new: the compacted lists stand
		}
		if (kept == 0 || first_fresh->first > ids[kept - 1]) {
			// Newer than all listed (the usual case, as ids only grow): appended in order.
			for (auto it = first_fresh; it != _order_fresh.end(); ++it) {
				// The fresh list can name an object twice if it left and came back to the same
				// slot. Sorted by id, the two lie side by side and the second is skipped.
				if (fresh_of_kind(*it) && (ids.empty() || ids.back() != it->first)) {
					ids.push_back(it->first);
					slots.push_back(it->second);
				}
			}
			return;
		}
		_order_merged.clear();
		std::size_t i = 0;
		auto take = [this](ObjectId id, int slot) {
			// The same object listed twice (gone and back in one slot) is kept once.
			if (_order_merged.empty() || _order_merged.back().first != id) {
				_order_merged.emplace_back(id, slot);
			}
		};
		for (const auto& [id, slot] : _order_fresh) {
			if (_entries[static_cast<std::size_t>(slot)].kind != kind || !listed(slot, id)) {
				continue;
			}
			// An ordinary merge: with 10, 20 and 40 listed and 30 fresh, 10 and 20 are taken here,
			// then 30, and 40 by the loop further down.
			for (; i < kept && ids[i] <= id; ++i) {
				take(ids[i], slots[i]);
			}
			take(id, slot);
		}
		if (_order_merged.empty()) {
			return; // nothing new: the compacted lists stand
		}
		for (; i < kept; ++i) {
			take(ids[i], slots[i]);
		}
		slots.resize(_order_merged.size());
		ids.resize(_order_merged.size());
		for (std::size_t k = 0; k < _order_merged.size(); ++k) {
			ids[k] = _order_merged[k].first;
			slots[k] = _order_merged[k].second;
		}
	};
	refresh(_areas_by_id, _area_ids, Kind::AREA);
	refresh(_rigid_by_id, _rigid_ids, Kind::RIGID);
	_order_fresh.clear();
	_order_dirty = false;
}

// The order of the calls matters. The id lists come first because `_sync_shapes` walks the areas;
// rigid bodies move before the grids are built, so overlaps are judged where the bodies end up;
// the signals come last because their handlers may change anything the earlier stages read.
void PhysicsServer2D::physics_step(double delta) {
	_tick_length = delta;
	_in_tick = true;
	_refresh_order();
	_sync_shapes();
	_move_rigid_bodies(delta);
	_build_grid();
	_detect_overlaps();
	_dispatch();
	// Switches made from here to the end of the tick's deferred calls are queued behind this one.
	_tree.call_deferred([this] { _in_tick = false; });
}

// Adds a world shape for each enabled shape child, placed by the given transform, which need not
// be where the object is: `_test_motion` passes the start of its sweep. Callers must take the
// number added from the list's length, as disabled shapes are left out.
void PhysicsServer2D::_append_shapes(const CollisionObject2D& object, const Transform2D& transform) {
	const bool unscaled = transform.x == Vector2(1.0, 0.0) && transform.y == Vector2(0.0, 1.0);
	for (const CollisionShape2D* shape : object.get_shapes()) {
		if (shape->is_disabled_in_force()) {
			continue;
		}
		const Vector2 offset = shape->get_position();
		const bool plain = shape->get_rotation() == 0.0 && shape->get_scale() == Vector2(1.0, 1.0);
		if (plain) {
			const Shape2D& outline = shape->get_shape();
			if (unscaled && outline.kind == Shape2D::Kind::CIRCLE) {
				// The commonest case, without the general construction.
				WorldShape2D& world = _shapes.emplace_back();
				world.count = 1;
				// For an object at (10, 5), a circle of radius 2 at offset (3, 0) gets its centre
				// at (13, 5) and bounds from (11, 3) with size (4, 4).
				world.points[0] = transform.xform(offset);
				world.radius = std::abs(outline.radius);
				const Vector2 reach(world.radius, world.radius);
				world.aabb = Rect2(world.points[0] - reach, reach * 2.0);
				continue;
			}
			// A shape that is neither rotated nor scaled shares the object's axes, so just the
			// origin has to be worked out, without a full product of transforms.
			Transform2D placed = transform;
			placed.origin = transform.xform(offset);
			_shapes.push_back(WorldShape2D::make(outline, placed));
		} else {
			_shapes.push_back(WorldShape2D::make(shape->get_shape(), transform * shape->get_transform()));
		}
	}
}

// Returns false without adding anything when the object does not fit this case, so a caller can go
// straight on to `_append_shapes`.
inline bool PhysicsServer2D::_append_plain_circle(const CollisionObject2D& object) {
	// One circle, nothing rotated or scaled from it up: most areas and bodies.
	const std::span<CollisionShape2D* const> shapes = object.get_shapes();
	if (shapes.size() != 1) {
		return false;
	}
	const CollisionShape2D& shape = *shapes.front();
	const Shape2D& outline = shape.get_shape();
	if (shape.is_disabled_in_force() || outline.kind != Shape2D::Kind::CIRCLE || shape.get_rotation() != 0.0 ||
			shape.get_scale() != Vector2(1.0, 1.0)) {
		return false;
	}
	Vector2 origin;
	if (!object._physics_origin(origin)) {
		return false;
	}
	const Transform2D transform({1.0, 0.0}, {0.0, 1.0}, origin);
	WorldShape2D& world = _shapes.emplace_back();
	world.points[0] = transform.xform(shape.get_position());
	world.radius = std::abs(outline.radius);
	const Vector2 reach(world.radius, world.radius);
	world.aabb = Rect2(world.points[0] - reach, reach * 2.0);
	return true;
}

// Copies the values in force, not those asked for, so a switch held back during a tick does not
// show here before its time. A body of mass 4 gets an inverse mass of 0.25, a frozen one 0, which
// stands for a mass that nothing can move.
void PhysicsServer2D::_read_fields(Entry& entry) {
	entry.layer = entry.object->get_collision_layer_in_force();
	entry.mask = entry.object->get_collision_mask_in_force();
	if (entry.kind == Kind::AREA) {
		const auto& area = static_cast<const Area2D&>(*entry.object);
		entry.monitoring = area.is_monitoring_in_force();
		entry.monitorable = area.is_monitorable_in_force();
	} else if (entry.kind == Kind::RIGID) {
		const auto& rigid = static_cast<const RigidBody2D&>(*entry.object);
		entry.inverse_mass = rigid.is_freeze_enabled() ? 0.0 : 1.0 / rigid.get_mass();
	}
}

// Goes over the whole capacity, spare places included, not just the shapes in use.
void PhysicsServer2D::_blank_range(const Entry& entry) {
	for (int i = 0; i < entry.shape_capacity; ++i) {
		_shape_layer[static_cast<std::size_t>(entry.shape_begin + i)] = 0u;
	}
}

void PhysicsServer2D::_sync_shapes() {
	// Places given up by objects that outgrew them stay in the list as gaps. With 4000 places in
	// all, it is packed anew once more than 1024 + 2000 = 3024 of them are dead.
	if (_repack || _dead_shapes > 1024 + _shapes.size() / 2) {
		_shifts.clear(); // every object is read where it is now
		_pack_shapes();
	} else {
		// Comes before the reads because working off the kept moves can mark further objects, and
		// the count below has to include them.
		_apply_shifts();
		// Objects lie all over memory: each is fetched a few objects ahead, link by link.
		constexpr std::size_t FIELDS_AHEAD = 12, LINKS_AHEAD = 8, NODES_AHEAD = 4;
		const std::size_t count = _dirty.size();
		auto ahead = [this, count](std::size_t i) -> const CollisionObject2D* {
			return i < count ? _entries[static_cast<std::size_t>(_dirty[i])].object : nullptr;
		};
		for (std::size_t i = 0; i < count; ++i) {
			if (const CollisionObject2D* object = ahead(i + FIELDS_AHEAD)) {
				object->_prefetch_fields();
			}
			if (const CollisionObject2D* object = ahead(i + LINKS_AHEAD)) {
				object->_prefetch_links();
			}
			if (const CollisionObject2D* object = ahead(i + NODES_AHEAD)) {
				object->_prefetch_nodes();
			}
			_read_entry(_dirty[i]);
		}
	}
	_dirty.clear();
	// Worked out again only when an area was read again or left: most steps
	// move areas only, which is no reason to walk over all of them.
	if (_seen_dirty) {
		// Joins the masks of the areas that are looking. With masks 0b001 and 0b100 the result is
		// 0b101, and a shape on layer 0b010 is then filed in no grid.
		_seen = 0;
		for (int slot : _areas_by_id) {
			const Entry& entry = _entries[static_cast<std::size_t>(slot)];
			if (entry.monitoring && entry.shape_count > 0) {
				_seen |= entry.mask;
			}
		}
		_seen_dirty = false;
	}
	if (_obstacles_dirty) {
		// The list holds places in `_shapes`, not objects, so it goes stale when an obstacle's
		// range or count changes. An obstacle that just moves keeps its places and needs no
		// rebuild.
		_obstacle_shapes.clear();
		for (const Entry& entry : _entries) {
			if (entry.object && _is_obstacle(entry)) {
				for (int i = 0; i < entry.shape_count; ++i) {
					_obstacle_shapes.push_back(entry.shape_begin + i);
				}
			}
		}
		_obstacles_dirty = false;
	}
}

void PhysicsServer2D::_read_entry(int slot) {
	Entry& entry = _entries[static_cast<std::size_t>(slot)];
	entry.dirty = false;
	if (!entry.object) {
		// The slot may have been freed after it was marked.
		return;
	}
	if (entry.kind == Kind::AREA) {
		_seen_dirty = true;
	}
	// The old state is noted before the fields are overwritten, to tell at the end whether the
	// obstacle list still holds.
	const bool was_obstacle = entry.shape_count > 0 && _is_obstacle(entry);
	const int old_count = entry.shape_count;
	const int old_begin = entry.shape_begin;
	_read_fields(entry);
	Vector2 origin;
	entry.plain = entry.object->_physics_origin(origin);
	entry.tilted_top = entry.plain ? nullptr : entry.object->_physics_tilted_top();
	// The new shapes are built at the end of the list first, since their number is not known
	// beforehand. They are then copied back to the object's own places if they fit, and the end is
	// cut off again.
	const std::size_t base = _shapes.size();
	if (!entry.object->get_shapes().empty() && !_append_plain_circle(*entry.object)) {
		_append_shapes(*entry.object, entry.object->_physics_transform());
	}
	const int count = static_cast<int>(_shapes.size() - base);
	if (count > entry.shape_capacity) {
		// Outgrew its places: it takes new ones at the end of the list.
		_blank_range(entry);
		_dead_shapes += static_cast<std::size_t>(entry.shape_capacity);
		// An object with room for 2 shapes that now has 3, in a list that was 50 long, gets places
		// 50 to 52; its two old ones count as dead until the next packing.
		entry.shape_begin = static_cast<int>(base);
		entry.shape_capacity = count;
		_shape_entry.resize(_shapes.size(), slot);
		_shape_layer.resize(_shapes.size(), 0u);
	} else {
		std::copy(_shapes.begin() + static_cast<std::ptrdiff_t>(base), _shapes.end(),
				_shapes.begin() + entry.shape_begin);
		_shapes.resize(base);
	}
	entry.shape_count = count;
	// Areas are seen by monitors only while monitorable; bodies always.
	const bool visible = entry.kind != Kind::AREA || entry.monitorable;
	// Places past the count get layer 0, so that old shapes still lying there are not filed in a
	// grid.
	for (int i = 0; i < entry.shape_capacity; ++i) {
		const auto at = static_cast<std::size_t>(entry.shape_begin + i);
		_shape_entry[at] = slot;
		_shape_layer[at] = visible && i < count ? entry.layer : 0u;
	}
	const bool obstacle = count > 0 && _is_obstacle(entry);
	if (obstacle != was_obstacle || (obstacle && (count != old_count || entry.shape_begin != old_begin))) {
		_obstacles_dirty = true;
	}
}

// Reads every object afresh and lays the shapes end to end in slot order with no spare room. A
// free slot ends up with a capacity of 0, so its next owner takes places at the end of the list.
// Since places change hands here, the obstacle list has to be rebuilt too.
void PhysicsServer2D::_pack_shapes() {
	_shapes.clear();
	_shape_entry.clear();
	_shape_layer.clear();
	// Objects lie all over memory: each is fetched a few objects ahead, link by link.
	constexpr std::size_t FIELDS_AHEAD = 12, LINKS_AHEAD = 8, NODES_AHEAD = 4;
	const std::size_t count = _entries.size();
	auto ahead = [this, count](std::size_t slot) -> const CollisionObject2D* {
		return slot < count ? _entries[slot].object : nullptr;
	};
	for (std::size_t slot = 0; slot < count; ++slot) {
		if (const CollisionObject2D* object = ahead(slot + FIELDS_AHEAD)) {
			object->_prefetch_fields();
		}
		if (const CollisionObject2D* object = ahead(slot + LINKS_AHEAD)) {
			object->_prefetch_links();
		}
		if (const CollisionObject2D* object = ahead(slot + NODES_AHEAD)) {
			object->_prefetch_nodes();
		}
		Entry& entry = _entries[slot];
		entry.dirty = false;
		entry.shape_begin = static_cast<int>(_shapes.size());
		entry.shape_count = 0;
		entry.shape_capacity = 0;
		if (!entry.object) {
			continue;
		}
		_read_fields(entry);
		Vector2 origin;
		entry.plain = entry.object->_physics_origin(origin);
		entry.tilted_top = entry.plain ? nullptr : entry.object->_physics_tilted_top();
		if (!entry.object->get_shapes().empty() && !_append_plain_circle(*entry.object)) {
			_append_shapes(*entry.object, entry.object->_physics_transform());
		}
		entry.shape_count = static_cast<int>(_shapes.size()) - entry.shape_begin;
		entry.shape_capacity = entry.shape_count;
		const bool visible = entry.kind != Kind::AREA || entry.monitorable;
		for (int i = 0; i < entry.shape_count; ++i) {
			_shape_entry.push_back(static_cast<int>(slot));
			_shape_layer.push_back(visible ? entry.layer : 0u);
		}
	}
	_repack = false;
	_dead_shapes = 0;
	_obstacles_dirty = true;
	_seen_dirty = true;
}

// The test goes one way: the mover's mask against the other's layer, while the other's mask has no
// say. It reads the objects, not the entries, so a change in force since the last sync already
// counts.
bool PhysicsServer2D::_blocks(const Entry& mover, const Entry& other) const {
	return (mover.object->get_collision_mask_in_force() & other.object->get_collision_layer_in_force()) != 0;
}

// Gives each distinct layer value a grid of its own, so a query can skip whole grids its mask
// misses. Once MOST_LAYER_GRIDS are in use, further values share `_grid`, where the mask passed to
// the query sorts them out.
SpatialGrid& PhysicsServer2D::_grid_for_layer(std::uint32_t layer) {
	for (std::size_t i = 0; i < _layer_grids_used; ++i) {
		if (_layer_grids[i].layer == layer) {
			return _layer_grids[i].grid;
		}
	}
	if (_layer_grids_used == MOST_LAYER_GRIDS) {
		return _grid;
	}
	if (_layer_grids_used == _layer_grids.size()) {
		// Reserved to the limit at once, so adding a grid does not move those already handed out
		// by reference.
		_layer_grids.reserve(MOST_LAYER_GRIDS);
		_layer_grids.push_back({0u, SpatialGrid(_grid.get_cell_size())});
	}
	LayerGrid& taken = _layer_grids[_layer_grids_used++];
	taken.layer = layer;
	// The grid may come from an earlier step and another layer; its contents go, the object itself
	// is used again.
	taken.grid.clear();
	return taken.grid;
}

void PhysicsServer2D::_build_grid() {
	// Only what some monitoring area could see goes in: the rest is never asked for.
	_grid.clear();
	_layer_grids_used = 0;
	_visible.clear();
	std::uint32_t last_layer = 0;
	SpatialGrid* last_grid = nullptr;
	for (std::size_t shape = 0; shape < _shapes.size(); ++shape) {
		const std::uint32_t layer = _shape_layer[shape];
		if ((layer & _seen) != 0) {
			// Shapes in a row on the same layer skip the search for their grid.
			if (!last_grid || layer != last_layer) {
				last_grid = &_grid_for_layer(layer);
				last_layer = layer;
			}
			const WorldShape2D& world = _shapes[shape];
			// What is filed is the place in `_visible`, a short record that lets two circles be
			// tested without reading the full shapes. A radius of -1 there says the shape is no
			// plain circle. The size is read before the record is added, so it is that record's
			// index.
			last_grid->insert(world.aabb, static_cast<std::int32_t>(_visible.size()), layer);
			_visible.push_back({world.points[0], world.count == 1 ? world.radius : -1.0, static_cast<int>(shape),
					_shape_entry[shape]});
		}
	}
	// Each grid writes its own tables only: large sets are built side by side.
	const std::size_t grids = _layer_grids_used + 1;
	// The index just past the layer grids stands for the shared `_grid`: with 3 layer grids in
	// use, 0 to 2 are those and 3 is `_grid`.
	auto build = [this](std::size_t begin, std::size_t end) {
		for (std::size_t i = begin; i < end; ++i) {
			(i < _layer_grids_used ? _layer_grids[i].grid : _grid).build();
		}
	};
	if (_visible.size() >= _parallel_from.grid_shapes) {
		WorkerPool::shared().for_ranges(grids, 1, build);
	} else {
		build(0, grids);
	}
	// Putting the records in cell order costs a pass over them, so it is done when the last search
	// met at least as many records as there are now.
	if (_visits >= _visible.size()) {
		_order_visible();
	}
	_visits = 0;
	// The body grid is out of date from here, and the next `_test_motion` builds it again. The
	// slots registered since then can be forgotten with it, as that build will take them in.
	_body_grid_built = false;
	_fresh_slots.clear();
}

// Reorders the records so that those of one cell lie together in memory. If the cells name records
// 2, 0, 1 in that order, the places become [1, 2, 0]: record 0 goes to place 1. The grids are
// renumbered from the same table, or they would point at the wrong records. The walk has to name
// each record once, since a place left at -1 would be no valid index.
void PhysicsServer2D::_order_visible() {
	_visible_places.assign(_visible.size(), -1);
	std::int32_t next = 0;
	auto number = [this, &next](std::int32_t filed) { _visible_places[static_cast<std::size_t>(filed)] = next++; };
	for (std::size_t i = 0; i < _layer_grids_used; ++i) {
		_layer_grids[i].grid.for_each_value_in_cell_order(number);
	}
	_grid.for_each_value_in_cell_order(number);
	_visible_scratch.resize(_visible.size());
	for (std::size_t filed = 0; filed < _visible.size(); ++filed) {
		_visible_scratch[static_cast<std::size_t>(_visible_places[filed])] = _visible[filed];
	}
	_visible.swap(_visible_scratch);
	for (std::size_t i = 0; i < _layer_grids_used; ++i) {
		_layer_grids[i].grid.renumber(_visible_places);
	}
	_grid.renumber(_visible_places);
}

// Built on demand, when a body is first swept after a step's grids. It files bodies of any layer,
// as the mask is checked per mover in `_test_motion`, and it holds places in `_shapes`, which
// `_shape_entry` turns back into slots.
void PhysicsServer2D::_build_body_grid() {
	_body_grid.clear();
	for (std::size_t slot = 0; slot < _entries.size(); ++slot) {
		const Entry& entry = _entries[slot];
		if (entry.object && is_body(entry.kind)) {
			for (int i = 0; i < entry.shape_count; ++i) {
				_body_grid.insert(_shapes[static_cast<std::size_t>(entry.shape_begin + i)].aabb, entry.shape_begin + i);
			}
		}
	}
	_body_grid.build();
	_body_grid_built = true;
}

// Splits the areas, in id order, into blocks. Each block has its own list of events and each
// thread its own marks, so nothing is shared while they work. The lists are joined in block order
// at the end, which makes the events come out the same however many threads took part.
void PhysicsServer2D::_detect_overlaps() {
	_events.clear();
	const std::size_t count = _areas_by_id.size();
	// Rounded up so that a last, partly filled block counts: with 10 areas to a block, 25 areas
	// would make 3.
	const std::size_t blocks = (count + DETECT_BLOCK - 1) / DETECT_BLOCK;
	WorkerPool& pool = WorkerPool::shared();
	// Sized before the threads start, because growing this list while they hold references into it
	// would move their marks.
	if (_marks.size() < static_cast<std::size_t>(pool.thread_count())) {
		_marks.resize(static_cast<std::size_t>(pool.thread_count()));
	}
	if (_detect_blocks.size() < blocks) {
		_detect_blocks.resize(blocks);
	}
	auto look = [this, count](std::size_t first_block, std::size_t end_block) {
		Marks& marks = _marks[static_cast<std::size_t>(WorkerPool::thread_index())];
		if (marks.stamp.size() < _entries.size()) {
			marks.stamp.resize(_entries.size(), 0);
			marks.listed.resize(_entries.size(), 0);
		}
		for (std::size_t b = first_block; b < end_block; ++b) {
			DetectBlock& block = _detect_blocks[b];
			block.events.clear();
			std::size_t visits = 0; // counted here, not in the block, which shares a line with the next
			for (std::size_t i = b * DETECT_BLOCK, end = std::min(count, (b + 1) * DETECT_BLOCK); i < end; ++i) {
				const int slot = _areas_by_id[i];
				const Entry& entry = _entries[static_cast<std::size_t>(slot)];
				// One that sees nothing and saw nothing has nothing to do (and its node stays untouched).
				const bool looking = entry.monitoring && entry.shape_count > 0;
				// An area that no longer looks but still lists overlaps is let through too, so
				// that their exits are sent.
				if (entry.object && (looking || entry.overlapping)) {
					_detect_for(slot, static_cast<const Area2D&>(*entry.object), marks, block.events, visits);
				}
			}
			block.visits = visits;
		}
	};
	if (count >= _parallel_from.areas) {
		pool.for_ranges(blocks, 1, look);
	} else {
		look(0, blocks);
	}
	for (std::size_t b = 0; b < blocks; ++b) {
		const DetectBlock& block = _detect_blocks[b];
		_events.insert(_events.end(), block.events.begin(), block.events.end());
		_visits += block.visits;
	}
}

void PhysicsServer2D::_next_stamp(Marks& marks) {
	// A long session steps the stamp past any int: before it would overflow,
	// every slot is cleared so that no old stamp can pass for the new one.
	if (marks.value == std::numeric_limits<int>::max()) {
		std::fill(marks.stamp.begin(), marks.stamp.end(), 0);
		std::fill(marks.listed.begin(), marks.listed.end(), 0);
		marks.value = 0;
	}
	++marks.value;
}

// Compares what one area lists with what it touches now and adds an event for each difference. It
// writes just to the marks, events and count handed in, so several threads can run it at once; the
// area's own list is changed later, in `_dispatch`.
void PhysicsServer2D::_detect_for(int slot, const Area2D& area, Marks& marks, std::vector<Event>& events,
		std::size_t& visits) const {
	const Entry& entry = _entries[static_cast<std::size_t>(slot)];
	std::vector<Area2D::Overlap>& found = marks.found;
	std::vector<int>& stamp = marks.stamp;
	found.clear();
	if (entry.monitoring && entry.shape_count > 0) {
		const std::uint32_t mask = entry.mask;
		_next_stamp(marks);
		const int stamp_value = marks.value;
		std::size_t met = 0;
		for (int i = 0; i < entry.shape_count; ++i) {
			const WorldShape2D& mine = _shapes[static_cast<std::size_t>(entry.shape_begin + i)];
			// The grid holds each shape with the layer it is seen on (none for
			// an area that is not monitorable) and passes over those the mask
			// misses; then the shape: the object is read only for what overlaps.
			auto visit = [&](std::int32_t filed, const Rect2&) {
				++met;
				const Visible& seen = _visible[static_cast<std::size_t>(filed)];
				if (mine.count == 1 && seen.radius >= 0.0) {
					// Two circles (as shapes_overlap has it), from the short copy.
					const double reach = mine.radius + seen.radius;
					// Circles that just touch do not overlap: radii 2 and 3 at distance 5 give 25
					// < 25, which is false. Written as a negation, the test also turns away a
					// distance that is not a number.
					if (!((mine.points[0] - seen.center).length_squared() < reach * reach)) {
						return;
					}
				} else if (!shapes_overlap(mine, _shapes[static_cast<std::size_t>(seen.shape)])) {
					return;
				}
				const int other_slot = seen.slot;
				if (other_slot == slot || stamp[static_cast<std::size_t>(other_slot)] == stamp_value) {
					return;
				}
				const Key& other = _keys[static_cast<std::size_t>(other_slot)];
				// Stamped after the shapes have been found to overlap, so a miss on one shape
				// leaves the object's other shapes to be tried, while a second match is not listed
				// again.
				stamp[static_cast<std::size_t>(other_slot)] = stamp_value;
				found.push_back({other.id, other_slot, other.is_area});
			};
			// The order met does not matter: what is found is signalled in id order.
			for (std::size_t g = 0; g < _layer_grids_used; ++g) {
				if ((_layer_grids[g].layer & mask) != 0) {
					_layer_grids[g].grid.query(mine.aabb, mask, visit);
				}
			}
			if (_grid.size() > 0) {
				_grid.query(mine.aabb, mask, visit);
			}
		}
		visits += met;
	}
	if (found.empty() && !entry.overlapping) {
		return;
	}
	// Exits first, then entries, each in id order of the other object; the
	// lists change as they are signalled. (An object that left the tree was
	// dropped from them, with its exit, as it left.) What is found this step
	// bears this step's stamp on its slot, and one slot holds one live
	// object, so the old list (kept in id order) is walked without sorting
	// what was found, and marks the slots it holds; only the new arrivals,
	// mostly none or one, are sorted.
	const std::vector<Area2D::Overlap>& old = area._overlaps;
	// Needed beside the stamps: an area that did not look took no new stamp, so the marks still
	// hold those of an area handled before it.
	const bool looked = entry.monitoring && entry.shape_count > 0;
	const ObjectId id = _keys[static_cast<std::size_t>(slot)].id;
	// With ids 3 and 7 listed and 7 and 9 found, this loop sends the exit of 3 and marks 7 as
	// listed; the entry of 9 follows below.
	for (const Area2D::Overlap& gone : old) {
		const auto at = static_cast<std::size_t>(gone.slot);
		const bool live = _keys[at].id == gone.id;
		if (live) {
			marks.listed[at] = marks.value;
		}
		const bool still = looked && live && stamp[at] == marks.value;
		if (!still && live) {
			events.push_back({slot, id, gone.slot, gone.id, gone.is_area, false});
		}
	}
	if (found.empty()) {
		return;
	}
	auto is_old = [&marks](const Area2D::Overlap& come) {
		return marks.listed[static_cast<std::size_t>(come.slot)] == marks.value;
	};
	// Moves the new arrivals to the front of the same list; the write position never passes the
	// one being read.
	std::size_t fresh = 0;
	for (const Area2D::Overlap& come : found) {
		if (!is_old(come)) {
			found[fresh++] = come;
		}
	}
	found.resize(fresh);
	if (fresh > 1) {
		std::sort(found.begin(), found.end(),
				[](const Area2D::Overlap& a, const Area2D::Overlap& b) { return a.id < b.id; });
	}
	for (const Area2D::Overlap& come : found) {
		events.push_back({slot, id, come.slot, come.id, come.is_area, true});
	}
}

void PhysicsServer2D::_dispatch() {
	// Handlers may register, free and move objects: everything is looked up
	// again by id. An overlap is noted as it is signalled, so what an area
	// lists is always what it has been told of.
	// The monitor's entry and the other's list of watchers, then the
	// monitor's node, then its list of overlaps are fetched a few events
	// ahead, each once the link before it is in the cache. (A handler may
	// free or move what is fetched: only the look-ups below are trusted.)
	constexpr std::size_t ENTRIES_AHEAD = 6, NODES_AHEAD = 4, LISTS_AHEAD = 2;
	auto monitor_ahead = [this](std::size_t e) -> const Area2D* {
		if (e >= _events.size()) {
			return nullptr;
		}
		const Event& ahead = _events[e];
		return static_cast<const Area2D*>(get_object(ahead.monitor, ahead.monitor_id));
	};
	for (std::size_t e = 0; e < _events.size(); ++e) {
		if (e + ENTRIES_AHEAD < _events.size()) {
			const Event& ahead = _events[e + ENTRIES_AHEAD];
			__builtin_prefetch(&_entries[static_cast<std::size_t>(ahead.monitor)]);
			__builtin_prefetch(&_watchers[static_cast<std::size_t>(ahead.other)]);
		}
		if (const Area2D* ahead = monitor_ahead(e + NODES_AHEAD)) {
			__builtin_prefetch(&ahead->_overlaps);
			__builtin_prefetch(_watchers[static_cast<std::size_t>(_events[e + NODES_AHEAD].other)].data());
		}
		if (const Area2D* ahead = monitor_ahead(e + LISTS_AHEAD)) {
			__builtin_prefetch(ahead->_overlaps.data());
		}
		const Event event = _events[e];
		auto* area = static_cast<Area2D*>(get_object(event.monitor, event.monitor_id));
		CollisionObject2D* other = get_object(event.other, event.other_id);
		// An earlier handler may have made either object leave; the links and exits were then
		// dealt with in `_unregister`.
		if (!area || !other) {
			continue;
		}
		// The list is changed before the signal, and nothing is sent if it already was as the
		// event says, which can happen when an earlier handler changed it.
		const bool changed = event.entered
									 ? _link(event.monitor, *area, {event.other_id, event.other, event.is_area})
									 : _unlink(event.monitor, *area, event.other_id, event.other);
		if (changed) {
			_emit(*area, *other, event.is_area, event.entered);
		}
	}
	_events.clear();
}

// Sweeps the body's shapes from `from` along `motion`: it gathers the possible blockers, pushes
// the body out of what it starts inside, samples the path and then narrows down the first contact.
// No node is moved. The travel includes the push-out, so it can be non-zero even for a zero
// motion. A body with no enabled shape or no slot gets the whole motion as travel and no hit.
bool PhysicsServer2D::_test_motion(PhysicsBody2D& body, const Transform2D& from, Vector2 motion, double safe_margin,
		KinematicCollision2D& result) {
	result = KinematicCollision2D();
	result.travel = motion;
	const std::size_t base = _shapes.size(); // scratch space past this step's shapes
	_append_shapes(body, from);
	const int own_count = static_cast<int>(_shapes.size() - base);
	auto restore = [this, base] { _shapes.resize(base); };
	if (own_count == 0) {
		restore();
		return false;
	}
	const int body_slot = body._physics_slot;
	if (body_slot < 0) {
		restore();
		return false;
	}
	const Entry& self = _entries[static_cast<std::size_t>(body_slot)];
	const double margin = std::max(0.0, safe_margin);
	Rect2 reach = _shapes[base].aabb;
	for (int i = 0; i < own_count; ++i) {
		WorldShape2D& mine = _shapes[base + static_cast<std::size_t>(i)];
		mine.radius += margin; // the body keeps this far from what blocks it
		mine.update_aabb();
		reach = reach.merge(mine.aabb);
	}
	Rect2 moved = reach;
	moved.position += motion;
	// Covers the whole path: bounds from 0 to 10 moved by 30 become 0 to 40, then grown by the
	// margin. The grid holds bodies where they stood when it was built, while the blockers found
	// are read afresh below.
	reach = reach.merge(moved).grow(QUERY_MARGIN);

	// The blockers, where they are now.
	std::vector<int> blockers;
	Marks& marks = _marks.front();
	// A new stamp makes each blocker be listed once, though several of its shapes, or the grid and
	// the fresh list both, may name it.
	_next_stamp(marks);
	auto consider = [&](int slot) {
		if (slot == body_slot || marks.stamp[static_cast<std::size_t>(slot)] == marks.value) {
			return;
		}
		const Entry& other = _entries[static_cast<std::size_t>(slot)];
		if (!other.object || !is_body(other.kind) || !_blocks(self, other)) {
			return;
		}
		marks.stamp[static_cast<std::size_t>(slot)] = marks.value;
		blockers.push_back(slot);
	};
	if (!_body_grid_built) {
		_build_body_grid();
	}
	{
		_body_grid.query(reach, [&](std::int32_t shape, const Rect2&) {
			if (static_cast<std::size_t>(shape) < _shape_entry.size()) {
				consider(_shape_entry[static_cast<std::size_t>(shape)]);
			}
		});
	}
	for (int slot : _fresh_slots) {
		consider(slot);
	}
	const std::size_t blocker_base = _shapes.size();
	for (int slot : blockers) {
		const CollisionObject2D& other = *_entries[static_cast<std::size_t>(slot)].object;
		const std::size_t before = _shapes.size();
		_append_shapes(other, other._physics_transform());
		// Stretched over the scratch shapes so that a contact can be traced back to its slot. The
		// places of the moving body's own shapes are filled with -1.
		_shape_entry.resize(std::max(_shape_entry.size(), _shapes.size()), -1);
		for (std::size_t k = before; k < _shapes.size(); ++k) {
			_shape_entry[k] = slot;
		}
	}
	const std::size_t blocker_end = _shapes.size();

	// The deepest contact with the body moved by `offset`.
	auto deepest = [&](Vector2 offset, Contact2D& best, int& best_slot, Vector2& where) {
		best.depth = 0.0;
		best_slot = -1;
		for (int i = 0; i < own_count; ++i) {
			WorldShape2D mine = _shapes[base + static_cast<std::size_t>(i)];
			mine.translate(offset);
			for (std::size_t k = blocker_base; k < blocker_end; ++k) {
				Contact2D contact;
				// Of equally deep contacts the first is kept. The contact point lies back from the
				// shape's centre against the normal by the radius without the margin: centre (0,
				// 0), radius 5 plus margin and normal (-1, 0) give (5, 0).
				if (shapes_contact(mine, _shapes[k], contact) && contact.depth > best.depth) {
					best = contact;
					best_slot = _shape_entry[k];
					where = mine.center() - contact.normal * (mine.radius - margin);
				}
			}
		}
		return best.depth > 1e-9;
	};

	Contact2D contact;
	int hit_slot = -1;
	Vector2 where;
	// Pushed out first when it starts inside something.
	Vector2 recovery;
	// Each pass deals with the deepest contact at the place reached so far, as leaving one body
	// may press into the next. The limit ends the loop when bodies on two sides keep pushing it
	// back and forth. The extra 1e-6 is more than the 1e-9 below which a contact is ignored, so
	// rounding does not leave it counted as touching.
	for (int pass = 0; pass < MAX_PUSH_OUT_PASSES && deepest(recovery, contact, hit_slot, where); ++pass) {
		recovery += contact.normal * (contact.depth + 1e-6);
	}

	const double length = motion.length();
	bool hit = false;
	double t_free = 1.0;
	if (length > 0.0) {
		const double step = _thinnest(&_shapes[base], own_count);
		// A motion of 10 with a step of 4 gives ceil(2.5) = 3 samples, at 1/3, 2/3 and 1. The
		// start itself is not sampled, as the push-out has dealt with it. The upper limit of 64
		// bounds the cost of a very long motion.
		const int samples = std::clamp(static_cast<int>(std::ceil(length / step)), 1, 64);
		double low = 0.0;
		for (int s = 1; s <= samples; ++s) {
			const double t = static_cast<double>(s) / samples;
			if (deepest(recovery + motion * t, contact, hit_slot, where)) {
				double high = t;
				// Twelve halvings narrow the gap to 1/4096 of a sample. `high` moves down onto
				// fractions found blocked and takes the contact along, so normal and collider
				// belong to the earliest blocked point tried; `low` moves up onto fractions found
				// free and becomes the end of the travel.
				for (int iteration = 0; iteration < 12; ++iteration) {
					const double mid = (low + high) * 0.5;
					Contact2D probe;
					int probe_slot = -1;
					Vector2 probe_where;
					if (deepest(recovery + motion * mid, probe, probe_slot, probe_where)) {
						high = mid;
						contact = probe;
						hit_slot = probe_slot;
						where = probe_where;
					} else {
						low = mid;
					}
				}
				t_free = low;
				hit = true;
				break;
			}
			low = t;
		}
	}
	restore();
	// The early returns leave before this list is stretched, so they cut back `_shapes` alone;
	// here both must shrink to the step's own shapes.
	_shape_entry.resize(_shapes.size());

	// With a push-out of (0, 1), a motion of (10, 0) and 0.75 of it free, the travel is (7.5, 1)
	// and the remainder (2.5, 0): the push-out is not taken from the motion.
	result.travel = recovery + motion * t_free;
	result.remainder = motion * (1.0 - t_free);
	if (!hit) {
		// A push-out with a free path after it is no hit; it shows in the travel alone.
		return false;
	}
	result.normal = contact.normal;
	result.position = where;
	if (CollisionObject2D* collider = get_object(hit_slot, hit_slot >= 0 ? _keys[static_cast<std::size_t>(hit_slot)].id : 0)) {
		result.collider = ObjectRef(collider);
		result.collider_id = collider->get_instance_id();
	}
	return true;
}

// Makes the physics classes and their properties known by name. The properties go through the
// ordinary setters, so a layer set by name is held back during a tick like any other. Setting
// `radius` makes the shape a circle and setting `size` makes it a rectangle, whatever it was
// before.
void register_physics_types() {
	ClassDB& db = ClassDB::get();
	db.register_class<CollisionObject2D>()
			.property("collision_layer", &CollisionObject2D::get_collision_layer, &CollisionObject2D::set_collision_layer)
			.property("collision_mask", &CollisionObject2D::get_collision_mask, &CollisionObject2D::set_collision_mask);
	db.register_class<Area2D>()
			.property("monitoring", &Area2D::is_monitoring, &Area2D::set_monitoring)
			.property("monitorable", &Area2D::is_monitorable, &Area2D::set_monitorable);
	db.register_class<PhysicsBody2D>();
	db.register_class<StaticBody2D>();
	db.register_class<CharacterBody2D>();
	db.register_class<RigidBody2D>()
			.property("mass", &RigidBody2D::get_mass, &RigidBody2D::set_mass)
			.property("freeze", &RigidBody2D::is_freeze_enabled, &RigidBody2D::set_freeze_enabled);
	db.register_class<CollisionShape2D>()
			.property("disabled", &CollisionShape2D::is_disabled, &CollisionShape2D::set_disabled)
			.property(
					"radius", [](const CollisionShape2D& shape) { return shape.get_shape().radius; },
					[](CollisionShape2D& shape, double radius) { shape.set_shape(Shape2D::circle(radius)); })
			.property(
					"size",
					[](const CollisionShape2D& shape) {
						return VariantList{Variant(shape.get_shape().size.x), Variant(shape.get_shape().size.y)};
					},
					[](CollisionShape2D& shape, const VariantList& size) {
						// Anything but a list of exactly two numbers is ignored and leaves the
						// shape as it was.
						if (size.size() == 2 && size[0].is_number() && size[1].is_number()) {
							shape.set_shape(Shape2D::rectangle(Vector2(size[0].as_real(), size[1].as_real())));
						}
					});
}

} // namespace engine
