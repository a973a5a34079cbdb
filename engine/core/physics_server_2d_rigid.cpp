#include "engine/core/physics_server_2d.h"

#include "engine/core/rigid_body_2d.h"
#include "engine/core/worker_pool.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <tuple>

// The rigid-body part of the physics step: travel, then the push-apart.

namespace engine {

inline void PhysicsServer2D::_translate(int slot, Vector2 offset) {
	Entry& entry = _entries[static_cast<std::size_t>(slot)];
	WorldShape2D* shapes = _shapes.data() + entry.shape_begin;
	if (entry.shape_count == 1 && shapes->count == 1) {
		shapes->points[0] += offset;
		shapes->aabb.position += offset;
	} else {
		_translate_shapes(entry, offset);
	}
	_moved[static_cast<std::size_t>(entry.order)] += offset;
	Solver& state = _solver[static_cast<std::size_t>(entry.order)];
	if (state.radius >= 0.0) {
		state.center += offset;
	}
}

inline void PhysicsServer2D::_nudge(int order, int slot, Vector2 offset) {
	Solver& state = _solver[static_cast<std::size_t>(order)];
	if (state.radius >= 0.0) {
		state.center += offset;
		state.pending += offset;
	} else {
		_translate(slot, offset);
	}
}

inline void PhysicsServer2D::_settle_pending(int order) {
	Solver& state = _solver[static_cast<std::size_t>(order)];
	if (state.pending == Vector2()) {
		return;
	}
	Entry& entry = _entries[static_cast<std::size_t>(_rigid_by_id[static_cast<std::size_t>(order)])];
	WorldShape2D& shape = _shapes[static_cast<std::size_t>(entry.shape_begin)];
	shape.points[0] = state.center;
	shape.aabb.position += state.pending;
	_moved[static_cast<std::size_t>(order)] += state.pending;
	state.pending = Vector2();
}

double PhysicsServer2D::_obstacle_gap(const Entry& entry) const {
	// How far the body's boxes are from touching the box of any obstacle
	// that blocks it, along the axis that keeps them apart (at most GAP_REACH).
	constexpr double GAP_REACH = 64.0;
	double gap = GAP_REACH;
	const int entry_slot = static_cast<int>(&entry - _entries.data());
	for (int i = 0; i < entry.shape_count; ++i) {
		const Rect2& mine = _shapes[static_cast<std::size_t>(entry.shape_begin + i)].aabb;
		auto consider = [&](const Rect2& box) {
			const double apart_x = std::max(box.position.x - (mine.position.x + mine.size.x),
					mine.position.x - (box.position.x + box.size.x));
			const double apart_y = std::max(box.position.y - (mine.position.y + mine.size.y),
					mine.position.y - (box.position.y + box.size.y));
			gap = std::min(gap, std::max(apart_x, apart_y));
		};
		if (_obstacle_shapes.size() <= SpatialGrid::SCAN_LIMIT) {
			for (const Obstacle& obstacle : _few_obstacles) {
				if (obstacle.slot != entry_slot && (entry.mask & obstacle.layer) != 0) {
					consider(obstacle.box);
				}
			}
		} else {
			_obstacles.query(mine.grow(GAP_REACH), [&](std::int32_t other, const Rect2& box) {
				const int slot = _shape_entry[static_cast<std::size_t>(other)];
				if (slot != entry_slot && _blocks_in_step(entry, _entries[static_cast<std::size_t>(slot)])) {
					consider(box);
				}
			});
		}
	}
	return gap - 1e-6; // kept on the safe side of rounding
}

bool PhysicsServer2D::_push_out_of_obstacles(int slot) {
	bool pushed_any = false;
	const Entry& entry = _entries[static_cast<std::size_t>(slot)];
	if (entry.shape_count > 0) {
		// Most bodies are nowhere near a wall: while a body has moved less than
		// its clearance since that was measured, no obstacle box can touch it.
		Gap& state = _gaps[static_cast<std::size_t>(entry.order)];
		const Vector2 at = _shapes[static_cast<std::size_t>(entry.shape_begin)].aabb.position;
		if (state.measured) {
			const double moved = std::max(std::abs(at.x - state.from.x), std::abs(at.y - state.from.y));
			if (moved < state.gap) {
				return false;
			}
		}
		state.measured = true;
		state.from = at;
		state.gap = _obstacle_gap(entry);
		if (state.gap > 0.0) {
			return false;
		}
	}
	for (int pass = 0; pass < MAX_PUSH_OUT_PASSES; ++pass) {
		bool pushed = false;
		for (int i = 0; i < entry.shape_count; ++i) {
			const int mine = entry.shape_begin + i;
			auto push = [&](std::int32_t other) {
				const Entry& blocker = _entries[static_cast<std::size_t>(_shape_entry[static_cast<std::size_t>(other)])];
				if (&blocker == &entry || !_blocks_in_step(entry, blocker)) {
					return;
				}
				Contact2D contact;
				if (shapes_contact(_shapes[static_cast<std::size_t>(mine)], _shapes[static_cast<std::size_t>(other)],
							contact) &&
						contact.depth > CONTACT_SLOP) {
					_translate(slot, contact.normal * contact.depth);
					pushed = true;
				}
			};
			if (_obstacle_shapes.size() <= SpatialGrid::SCAN_LIMIT) {
				// A few walls: looked at directly, in the order the grid would give them.
				for (int other : _obstacle_shapes) {
					if (SpatialGrid::touches(_shapes[static_cast<std::size_t>(other)].aabb,
								_shapes[static_cast<std::size_t>(mine)].aabb)) {
						push(other);
					}
				}
			} else {
				_obstacles.query(_shapes[static_cast<std::size_t>(mine)].aabb,
						[&](std::int32_t other, const Rect2&) { push(other); });
			}
		}
		if (!pushed) {
			break;
		}
		pushed_any = true;
	}
	return pushed_any;
}

void PhysicsServer2D::_file_rigid_shapes(double reach) {
	// Only bodies that move are filed (frozen ones are walls to the others),
	// numbered in order of their place among the rigid bodies.
	_rigid_grid.clear();
	_rigid_shapes.clear();
	_filed_begin.assign(_rigid_by_id.size(), -1);
	for (int slot : _rigid_by_id) {
		const Entry& entry = _entries[static_cast<std::size_t>(slot)];
		if (entry.inverse_mass <= 0.0) {
			continue;
		}
		_filed_begin[static_cast<std::size_t>(entry.order)] = static_cast<int>(_rigid_shapes.size());
		for (int i = 0; i < entry.shape_count; ++i) {
			_rigid_grid.insert(_shapes[static_cast<std::size_t>(entry.shape_begin + i)].aabb.grow(reach),
					static_cast<std::int32_t>(_rigid_shapes.size()));
			_rigid_shapes.push_back({entry.shape_begin + i, entry.order, entry.layer, entry.mask});
		}
	}
	_rigid_grid.build();
}

void PhysicsServer2D::PlacedCells::insert(const Rect2& box, int slot) {
	const long long x0 = _cell(box.position.x), x1 = _cell(box.position.x + box.size.x);
	const long long y0 = _cell(box.position.y), y1 = _cell(box.position.y + box.size.y);
	if (x1 - x0 >= MOST_CELLS || y1 - y0 >= MOST_CELLS) {
		_wide.push_back({box, slot});
		return;
	}
	for (long long y = y0; y <= y1; ++y) {
		for (long long x = x0; x <= x1; ++x) {
			_cells[_key(x, y)].push_back({box, slot});
		}
	}
}

double PhysicsServer2D::_deepest_overlap(int slot, Vector2 offset, double enough, Vector2* push) const {
	// The deepest overlap of the body at `slot`, moved by `offset`, with a
	// rigid body it meets or an obstacle that blocks it; stops once past
	// `enough`. With `push`, the sum of the ways out of every overlap.
	const Entry& entry = _entries[static_cast<std::size_t>(slot)];
	double deepest = 0.0;
	auto meets = [&entry](const Entry& other) {
		return (entry.mask & other.layer) != 0 || (other.mask & entry.layer) != 0;
	};
	for (int i = 0; i < entry.shape_count && deepest <= enough; ++i) {
		WorldShape2D mine = _shapes[static_cast<std::size_t>(entry.shape_begin + i)];
		mine.translate(offset);
		auto against = [&](const WorldShape2D& other) {
			Contact2D contact;
			if (deepest <= enough && shapes_contact(mine, other, contact) && contact.depth > CONTACT_SLOP) {
				deepest = std::max(deepest, contact.depth);
				if (push) {
					*push += contact.normal * contact.depth;
				}
			}
		};
		// The rigid bodies where the step found them (those set down since are skipped here and met below).
		// (Filed with the layer and mask the step read, which hold through it.)
		_rigid_grid.query(mine.aabb, [&](std::int32_t filed, const Rect2&) {
			const RigidShape& other = _rigid_shapes[static_cast<std::size_t>(filed)];
			if (other.order != entry.order && !_solver[static_cast<std::size_t>(other.order)].set_down &&
					((entry.mask & other.layer) != 0 || (other.mask & entry.layer) != 0)) {
				against(_shapes[static_cast<std::size_t>(other.shape)]);
			}
		});
		_set_down_cells.query(mine.aabb, [&](int placed) {
			const Entry& other = _entries[static_cast<std::size_t>(placed)];
			if (placed != slot && meets(other)) {
				for (int k = 0; k < other.shape_count; ++k) {
					against(_shapes[static_cast<std::size_t>(other.shape_begin + k)]);
				}
			}
		});
		_obstacles.query(mine.aabb, [&](std::int32_t other, const Rect2&) {
			const int other_slot = _shape_entry[static_cast<std::size_t>(other)];
			if (other_slot != slot && _blocks_in_step(entry, _entries[static_cast<std::size_t>(other_slot)])) {
				against(_shapes[static_cast<std::size_t>(other)]);
			}
		});
	}
	return deepest;
}

bool PhysicsServer2D::_path_walled(int slot, const Rect2& own, Vector2 offset) const {
	// The centre's path against every blocking obstacle box grown by the body's half size.
	const Entry& entry = _entries[static_cast<std::size_t>(slot)];
	Rect2 there = own;
	there.position += offset;
	bool walled = false;
	_obstacles.query(own.merge(there), [&](std::int32_t other, const Rect2& box) {
		const int other_slot = _shape_entry[static_cast<std::size_t>(other)];
		if (walled || other_slot == slot || !_blocks_in_step(entry, _entries[static_cast<std::size_t>(other_slot)])) {
			return;
		}
		const Rect2 grown(box.position - own.size * 0.5, box.size + own.size);
		const Vector2 from = own.position + own.size * 0.5;
		double low = 0.0, high = 1.0;
		bool inside = true;
		for (int axis = 0; axis < 2 && inside; ++axis) {
			const double start = axis == 0 ? from.x : from.y;
			const double move = axis == 0 ? offset.x : offset.y;
			const double lo = axis == 0 ? grown.position.x : grown.position.y;
			const double hi = lo + (axis == 0 ? grown.size.x : grown.size.y);
			if (move == 0.0) {
				inside = start > lo && start < hi;
			} else {
				double t0 = (lo - start) / move, t1 = (hi - start) / move;
				if (t0 > t1) {
					std::swap(t0, t1);
				}
				low = std::max(low, t0);
				high = std::min(high, t1);
				inside = low < high;
			}
		}
		walled = inside;
	});
	return walled;
}

bool PhysicsServer2D::_set_down_on_free_points() {
	// A body that entered the tree, or was moved by its own code further than
	// its thickness since the last step, and landed deep in another is set
	// down at a free point near by instead: pushing it out would shove a
	// whole crowd about. First tried: where pushing it out of what it overlaps
	// would put it; then points on rings around it, nearest first, never
	// across an obstacle. With none free it goes to the least crowded point
	// tried and keeps looking in the next steps, while the push-apart works
	// on it. Points in cells already crowded are passed over at a glance, and
	// the points tried per step are bounded by the number of bodies; the
	// look starts each step where the last one ran out.
	constexpr int NEAR_RINGS = 6; // half a thickness apart
	constexpr int FAR_RINGS = 10; // a thickness apart, beyond those
	constexpr int CELL_RINGS = 8; // then cells of the grid, around the body's own
	constexpr std::size_t TRIES_PER_BODY = 8;
	constexpr std::size_t SMALLEST_BUDGET = 4096; // a few bodies may all look far
	// The points of each ring as directions, the same for every size of body:
	// a thickness apart along it; rings start at different angles, so no
	// direction is favoured.
	static const std::vector<std::vector<Vector2>> ring_directions = [] {
		std::vector<std::vector<Vector2>> rings(NEAR_RINGS + FAR_RINGS + 1);
		for (int ring = 1; ring <= NEAR_RINGS + FAR_RINGS; ++ring) {
			const double distance = ring <= NEAR_RINGS ? 0.5 * ring : 0.5 * NEAR_RINGS + (ring - NEAR_RINGS);
			const int points = std::max(6, static_cast<int>(std::ceil(TAU * distance)));
			for (int k = 0; k < points; ++k) {
				rings[static_cast<std::size_t>(ring)].push_back(Vector2::from_angle(ring * 0.5 + TAU * k / points));
			}
		}
		return rings;
	}();
	_set_down.clear();
	_set_down_cells.clear();
	std::size_t budget = std::max(SMALLEST_BUDGET, TRIES_PER_BODY * _rigid_by_id.size());
	const std::size_t bodies = _rigid_by_id.size();
	_occupancy.clear();
	std::size_t resume = 0;
	bool ran_out = false;
	for (std::size_t n = 0; n < bodies; ++n) {
		const std::size_t place = (_search_start + n) % bodies;
		const int slot = _rigid_by_id[place];
		Entry& entry = _entries[static_cast<std::size_t>(slot)];
		if (entry.shape_count == 0 || entry.inverse_mass <= 0.0) {
			continue;
		}
		if (budget == 0 && !ran_out) {
			ran_out = true;
			resume = place;
		}
		const WorldShape2D* shapes = _shapes.data() + entry.shape_begin;
		const double thickness = _thinnest(shapes, entry.shape_count);
		const Vector2 at = shapes->aabb.position + shapes->aabb.size * 0.5;
		const bool was_unsettled = entry.unsettled;
		const Vector2 rest = _rest_at[static_cast<std::size_t>(slot)];
		const bool jumped = !entry.resting || was_unsettled || std::abs(at.x - rest.x) > thickness ||
							std::abs(at.y - rest.y) > thickness;
		entry.unsettled = false;
		if (!jumped || budget == 0) {
			entry.unsettled = jumped;
			continue;
		}
		Vector2 push;
		const double depth_here = _deepest_overlap(slot, Vector2(), 1e30, &push);
		if (depth_here <= (was_unsettled ? SETTLED_OVERLAP : thickness * 0.5)) {
			continue;
		}
		Rect2 own = shapes->aabb;
		for (int i = 1; i < entry.shape_count; ++i) {
			own = own.merge(shapes[i].aabb);
		}
		if (_occupancy.empty()) {
			_count_occupancy();
		}
		Vector2 best;
		double best_depth = depth_here;
		// How many centres a cell holds when bodies this size leave no room in it.
		const double cell = _occupancy_cell;
		const int full = std::max(2, static_cast<int>(0.55 * cell * cell / (PI * thickness * thickness)));
		auto consider = [&](Vector2 offset) {
			if (_occupancy_at(at + offset) >= full) {
				return false;
			}
			if (budget > 0) {
				--budget;
			}
			const double depth = _deepest_overlap(slot, offset, best_depth, nullptr);
			if (depth < best_depth && !_path_walled(slot, own, offset)) {
				best = offset;
				best_depth = depth;
			}
			return best_depth <= CONTACT_SLOP;
		};
		// Pushed out of everything it overlaps, a few times over.
		bool found = false;
		Vector2 out = push;
		for (int pass = 0; pass < MAX_PUSH_OUT_PASSES && !found && out != Vector2(); ++pass) {
			found = consider(out);
			Vector2 more;
			_deepest_overlap(slot, out, 1e30, &more);
			out += more;
		}
		const double spacing = thickness * 0.5;
		for (int ring = 1; ring <= NEAR_RINGS + FAR_RINGS && !found && budget > 0; ++ring) {
			const double distance =
					ring <= NEAR_RINGS ? spacing * ring : spacing * NEAR_RINGS + thickness * (ring - NEAR_RINGS);
			const std::vector<Vector2>& directions = ring_directions[static_cast<std::size_t>(ring)];
			for (std::size_t k = 0; k < directions.size() && !found && budget > 0; ++k) {
				found = consider(directions[k] * distance);
			}
		}
		// Farther out, in a crowd that fills the rings: the nearest cells with room,
		// each tried at its middle and at four points around that.
		const int own_index = _occupancy_index(at);
		if (!found && own_index >= 0) {
			const int cx = own_index % _occupancy_width, cy = own_index / _occupancy_width;
			const Vector2 spots[5] = {{0.5, 0.5}, {0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
			for (int ring = 1; ring <= CELL_RINGS && !found && budget > 0; ++ring) {
				for (int y = cy - ring; y <= cy + ring && !found && budget > 0; ++y) {
					const bool edge_row = y == cy - ring || y == cy + ring;
					for (int x = cx - ring; x <= cx + ring && !found && budget > 0; x += edge_row ? 1 : 2 * ring) {
						if (x < 0 || y < 0 || x >= _occupancy_width || y >= _occupancy_height ||
								_occupancy[static_cast<std::size_t>(y * _occupancy_width + x)] >= full) {
							continue;
						}
						for (const Vector2& spot : spots) {
							const Vector2 point(_occupancy_left + (x + spot.x) * cell, _occupancy_top + (y + spot.y) * cell);
							if ((found = consider(point - at))) {
								break;
							}
						}
					}
				}
			}
		}
		entry.unsettled = !found;
		if (best != Vector2()) {
			_move_occupancy(at, at + best);
			_translate(slot, best);
			_solver[static_cast<std::size_t>(entry.order)].set_down = true;
			_set_down.push_back(slot);
			Rect2 placed = own;
			placed.position += best;
			_set_down_cells.insert(placed, slot);
		}
	}
	_search_start = ran_out ? resume : 0;
	return !_set_down.empty();
}

void PhysicsServer2D::_count_occupancy() {
	// The centres of the moving rigid bodies' first shapes, per grid cell.
	_occupancy_cell = _rigid_grid.get_cell_size();
	double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
	// The centres are gathered in the walk that finds the span, so the count reads no entry or shape again.
	std::vector<Vector2>& centers = _occupancy_centers;
	centers.clear();
	for (std::size_t i = 0; i < _rigid_by_id.size(); ++i) {
		_prefetch_rigid_entry(i + 16);
		const Entry& entry = _entries[static_cast<std::size_t>(_rigid_by_id[i])];
		if (entry.shape_count > 0 && entry.inverse_mass > 0.0) {
			const Rect2& box = _shapes[static_cast<std::size_t>(entry.shape_begin)].aabb;
			left = std::min(left, box.position.x);
			top = std::min(top, box.position.y);
			right = std::max(right, box.position.x + box.size.x);
			bottom = std::max(bottom, box.position.y + box.size.y);
			centers.push_back(box.position + box.size * 0.5);
		}
	}
	if (!(left <= right)) {
		left = top = right = bottom = 0.0;
	}
	// Folded into at most MOST cells a side, like the grids.
	constexpr int MOST = SpatialGrid::MAX_CELLS_PER_AXIS;
	_occupancy_cell = std::max({_occupancy_cell, (right - left) / (MOST - 2), (bottom - top) / (MOST - 2)});
	_occupancy_left = left - _occupancy_cell;
	_occupancy_top = top - _occupancy_cell;
	_occupancy_width = static_cast<int>((right - _occupancy_left) / _occupancy_cell) + 2;
	_occupancy_height = static_cast<int>((bottom - _occupancy_top) / _occupancy_cell) + 2;
	_occupancy.assign(static_cast<std::size_t>(_occupancy_width) * static_cast<std::size_t>(_occupancy_height), 0);
	for (const Vector2& center : centers) {
		_move_occupancy(std::nullopt, center);
	}
}

int PhysicsServer2D::_occupancy_index(Vector2 point) const {
	// Outside the counted span (or NaN): -1, a cell nobody crowds.
	const double x = (point.x - _occupancy_left) / _occupancy_cell;
	const double y = (point.y - _occupancy_top) / _occupancy_cell;
	if (!(x >= 0.0 && y >= 0.0 && x < _occupancy_width && y < _occupancy_height)) {
		return -1;
	}
	return static_cast<int>(y) * _occupancy_width + static_cast<int>(x);
}

int PhysicsServer2D::_occupancy_at(Vector2 point) const {
	const int index = _occupancy_index(point);
	return index < 0 ? 0 : _occupancy[static_cast<std::size_t>(index)];
}

void PhysicsServer2D::_move_occupancy(std::optional<Vector2> from, Vector2 to) {
	if (_occupancy.empty()) {
		return;
	}
	if (from) {
		if (const int index = _occupancy_index(*from); index >= 0 && _occupancy[static_cast<std::size_t>(index)] > 0) {
			--_occupancy[static_cast<std::size_t>(index)];
		}
	}
	if (const int index = _occupancy_index(to); index >= 0) {
		++_occupancy[static_cast<std::size_t>(index)];
	}
}

void PhysicsServer2D::_pair_set_down(double reach) {
	auto add = [this](std::int32_t a, std::int32_t b) {
		const RigidShape& first = _rigid_shapes[static_cast<std::size_t>(a)];
		const RigidShape& second = _rigid_shapes[static_cast<std::size_t>(b)];
		if ((first.mask & second.layer) != 0 || (second.mask & first.layer) != 0) {
			_touching.push_back({std::min(a, b), std::max(a, b)});
		}
	};
	auto box_of = [this, reach](std::int32_t filed) {
		return _shapes[static_cast<std::size_t>(_rigid_shapes[static_cast<std::size_t>(filed)].shape)].aabb.grow(reach);
	};
	for (std::size_t i = 0; i < _set_down.size(); ++i) {
		const Entry& entry = _entries[static_cast<std::size_t>(_set_down[i])];
		const int begin = _filed_begin[static_cast<std::size_t>(entry.order)];
		for (int k = 0; k < entry.shape_count; ++k) {
			const std::int32_t mine = begin + k;
			const Rect2 box = box_of(mine);
			// With the bodies left where they were filed...
			_rigid_grid.query(box, [&](std::int32_t other, const Rect2&) {
				if (!_solver[static_cast<std::size_t>(_rigid_shapes[static_cast<std::size_t>(other)].order)].set_down) {
					add(mine, other);
				}
			});
			// ...and with the others set down, each pair once.
			for (std::size_t j = i + 1; j < _set_down.size(); ++j) {
				const Entry& other = _entries[static_cast<std::size_t>(_set_down[j])];
				const int other_begin = _filed_begin[static_cast<std::size_t>(other.order)];
				for (int m = 0; m < other.shape_count; ++m) {
					if (SpatialGrid::touches(box, box_of(other_begin + m))) {
						add(mine, other_begin + m);
					}
				}
			}
		}
	}
}

void PhysicsServer2D::_find_rigid_pairs(double reach) {
	// The pairs of filed shapes whose boxes touch, of two bodies that meet.
	// Bodies set down since they were filed are paired where they are now:
	// filed again when many, looked up one by one when few.
	constexpr std::size_t FEW_SET_DOWN = 64;
	if (_set_down.size() > FEW_SET_DOWN) {
		_file_rigid_shapes(reach);
	}
	const bool look_up = !_set_down.empty() && _set_down.size() <= FEW_SET_DOWN;
	_pairs.clear();
	_touching.clear();
	// Reads the filed shapes and the solver's states only: safe on any thread.
	auto keep = [this, look_up](std::vector<std::pair<std::int32_t, std::int32_t>>& into) {
		return [this, look_up, &into](std::int32_t a, std::int32_t b) {
			const std::int32_t low = std::min(a, b), high = std::max(a, b);
			const RigidShape& first = _rigid_shapes[static_cast<std::size_t>(low)];
			const RigidShape& second = _rigid_shapes[static_cast<std::size_t>(high)];
			if (first.order == second.order) {
				return; // two shapes of one body
			}
			if (look_up && (_solver[static_cast<std::size_t>(first.order)].set_down ||
								   _solver[static_cast<std::size_t>(second.order)].set_down)) {
				return; // met where it is now, below
			}
			if ((first.mask & second.layer) == 0 && (second.mask & first.layer) == 0) {
				return;
			}
			into.push_back({low, high});
		};
	};
	// Many bodies: the grid's rows are searched on the worker threads in
	// bands, each into its own list, joined in order of the bands (the
	// pairs are put in the solver's order below anyway).
	constexpr int ROWS_PER_BAND = 2;
	const int rows = _rigid_grid.small_rows();
	if (_rigid_shapes.size() >= _parallel_from.bodies && rows > ROWS_PER_BAND) {
		const auto bands = static_cast<std::size_t>((rows + ROWS_PER_BAND - 1) / ROWS_PER_BAND);
		if (_band_pairs.size() < bands) {
			_band_pairs.resize(bands);
		}
		WorkerPool::shared().for_ranges(bands, 1, [&](std::size_t begin, std::size_t end) {
			for (std::size_t band = begin; band < end; ++band) {
				std::vector<std::pair<std::int32_t, std::int32_t>>& into = _band_pairs[band].pairs;
				into.clear();
				const int first_row = static_cast<int>(band) * ROWS_PER_BAND;
				_rigid_grid.small_pairs_in_rows(first_row, std::min(rows, first_row + ROWS_PER_BAND), keep(into));
			}
		});
		for (std::size_t band = 0; band < bands; ++band) {
			_touching.insert(_touching.end(), _band_pairs[band].pairs.begin(), _band_pairs[band].pairs.end());
		}
		_rigid_grid.big_pairs(keep(_touching));
	} else {
		_rigid_grid.for_each_touching_pair(keep(_touching));
	}
	if (look_up) {
		_pair_set_down(reach);
	}
	// The solver's order, independent of the grid's: by the first body and
	// its shape (a counting sort on the filed number), then by the other shape.
	const std::size_t filed = _rigid_shapes.size();
	_touching_begin.assign(filed + 1, 0);
	for (const auto& [low, high] : _touching) {
		++_touching_begin[static_cast<std::size_t>(low) + 1];
	}
	for (std::size_t i = 0; i < filed; ++i) {
		_touching_begin[i + 1] += _touching_begin[i];
	}
	_pairs.resize(_touching.size());
	_cursor.assign(_touching_begin.begin(), _touching_begin.end() - 1);
	for (const auto& [low, high] : _touching) {
		const RigidShape& first = _rigid_shapes[static_cast<std::size_t>(low)];
		const RigidShape& second = _rigid_shapes[static_cast<std::size_t>(high)];
		const bool circles = _solver[static_cast<std::size_t>(first.order)].radius >= 0.0 &&
							 _solver[static_cast<std::size_t>(second.order)].radius >= 0.0;
		_pairs[static_cast<std::size_t>(_cursor[static_cast<std::size_t>(low)]++)] = {
				first.shape, second.shape, first.order, second.order, circles};
	}
	for (std::size_t i = 0; i < filed; ++i) {
		const auto from = _pairs.begin() + _touching_begin[i];
		const auto to = _pairs.begin() + _touching_begin[i + 1];
		if (to - from > 1) {
			std::sort(from, to, [](const Pair& x, const Pair& y) { return x.second_shape < y.second_shape; });
		}
	}

	// Each body's pairs, by its place among the rigid bodies.
	const std::size_t bodies = _rigid_by_id.size();
	_adjacent_begin.assign(bodies + 1, 0);
	for (const Pair& pair : _pairs) {
		++_adjacent_begin[static_cast<std::size_t>(pair.first_order) + 1];
		++_adjacent_begin[static_cast<std::size_t>(pair.second_order) + 1];
	}
	for (std::size_t i = 0; i < bodies; ++i) {
		_adjacent_begin[i + 1] += _adjacent_begin[i];
	}
	_adjacent.resize(_pairs.size() * 2);
	_cursor.assign(_adjacent_begin.begin(), _adjacent_begin.end() - 1);
	for (std::size_t p = 0; p < _pairs.size(); ++p) {
		for (int order : {_pairs[p].first_order, _pairs[p].second_order}) {
			_adjacent[static_cast<std::size_t>(_cursor[static_cast<std::size_t>(order)]++)] = static_cast<int>(p);
		}
	}
}

Vector2 PhysicsServer2D::_unblocked_motion(int slot, Vector2 motion) const {
	// A body does not walk into a neighbour of equal or greater mass: it stops
	// at it and slides along it. Crowds then never press inward tick after
	// tick, which the push-apart could not undo in a few passes; lighter
	// neighbours are walked into and shoved aside by the push-apart.
	const Entry& entry = _entries[static_cast<std::size_t>(slot)];
	const auto order = static_cast<std::size_t>(entry.order);
	const Solver& own = _solver[order];
	// A neighbour: two circles by their centres and the sum of their radii, any other pair by its shapes.
	// Filled one by one as found (no initializers: the list is not cleared on every call).
	struct Near {
		double mine_x, mine_y, their_x, their_y, reach;
		const WorldShape2D* mine_shape;
		const WorldShape2D* their_shape;
		Vector2 mine() const { return {mine_x, mine_y}; }
		Vector2 theirs() const { return {their_x, their_y}; }
	};
	constexpr int MAX_NEAR = 48;
	Near near[MAX_NEAR];
	int count = 0;
	bool circles = true;
	for (int k = _adjacent_begin[order]; k < _adjacent_begin[order + 1] && count < MAX_NEAR; ++k) {
		const Pair& pair = _pairs[static_cast<std::size_t>(_adjacent[static_cast<std::size_t>(k)])];
		const bool first = pair.first_order == entry.order;
		const int their_order = first ? pair.second_order : pair.first_order;
		const Solver& other = _solver[static_cast<std::size_t>(their_order)];
		if (other.inverse_mass > entry.inverse_mass) {
			continue;
		}
		Near& n = near[count++];
		if (pair.circles) {
			n = {own.center.x, own.center.y, other.center.x, other.center.y, own.radius + other.radius, nullptr, nullptr};
			continue;
		}
		const WorldShape2D& a = _shapes[static_cast<std::size_t>(first ? pair.first_shape : pair.second_shape)];
		const WorldShape2D& b = _shapes[static_cast<std::size_t>(first ? pair.second_shape : pair.first_shape)];
		if (a.count == 1 && b.count == 1) {
			n = {a.points[0].x, a.points[0].y, b.points[0].x, b.points[0].y, a.radius + b.radius, nullptr, nullptr};
		} else {
			n = {0.0, 0.0, 0.0, 0.0, 0.0, &a, &b};
			circles = false;
		}
	}
	if (count == 0) {
		return motion;
	}
	// The normal from a neighbour that touches (or nearly) the body moved by `offset`.
	auto touching = [](const Near& n, Vector2 offset, double gap, Vector2& normal) {
		if (!n.mine_shape) {
			const Vector2 d = n.mine() + offset - n.theirs();
			const double reach = n.reach + gap;
			const double distance_squared = d.length_squared();
			if (distance_squared >= reach * reach) {
				return false;
			}
			const double distance = std::sqrt(distance_squared);
			normal = distance > 0.0 ? d / distance : Vector2(1.0, 0.0);
			return true;
		}
		WorldShape2D probe = *n.mine_shape;
		probe.translate(offset);
		probe.radius += gap;
		probe.update_aabb();
		Contact2D contact;
		if (!shapes_contact(probe, *n.their_shape, contact) || contact.depth <= (gap > 0.0 ? 0.0 : CONTACT_SLOP)) {
			return false;
		}
		normal = contact.normal;
		return true;
	};

	for (int round = 0; round < 3; ++round) {
		bool blocked = false;
		for (int i = 0; i < count; ++i) {
			Vector2 normal;
			if (!touching(near[i], Vector2(), TOUCH_GAP, normal)) {
				continue;
			}
			const double into = motion.dot(normal);
			if (into < 0.0) {
				if (round == 2) {
					return Vector2(); // wedged between neighbours: it stays put
				}
				motion -= normal * into;
				blocked = true;
			}
		}
		if (!blocked) {
			break;
		}
	}
	if (motion == Vector2()) {
		return motion;
	}
	// Clear: it goes no deeper into any neighbour than it already is (one
	// that starts on top of another, a re-entry on an occupied spot, may
	// still walk out of it while the push-apart separates them).
	auto clear_at = [&](Vector2 offset) {
		for (int i = 0; i < count; ++i) {
			const Near& n = near[i];
			if (!n.mine_shape) {
				const Vector2 from = n.mine() - n.theirs();
				const Vector2 d = from + offset;
				const double apart = n.reach;
				const double from_squared = from.length_squared();
				const double reach = (from_squared >= apart * apart ? apart : std::sqrt(from_squared)) - CONTACT_SLOP;
				if (d.length_squared() < reach * reach) {
					return false;
				}
				continue;
			}
			WorldShape2D probe = *n.mine_shape;
			Contact2D now;
			const double depth_now = shapes_contact(probe, *n.their_shape, now) ? now.depth : 0.0;
			probe.translate(offset);
			Contact2D then;
			if (shapes_contact(probe, *n.their_shape, then) && then.depth > std::max(depth_now, 0.0) + CONTACT_SLOP) {
				return false;
			}
		}
		return true;
	};
	if (clear_at(motion)) {
		return motion;
	}
	// Where along the motion it first meets a neighbour, and that one's normal.
	double t_free = 0.0;
	Vector2 normal;
	if (circles) {
		double first = 1.0;
		for (int i = 0; i < count; ++i) {
			const Vector2 d = near[i].mine() - near[i].theirs();
			const double reach = near[i].reach;
			const double a = motion.length_squared();
			const double b = 2.0 * d.dot(motion);
			const double c = d.length_squared() - reach * reach;
			const double disc = b * b - 4.0 * a * c;
			if (c <= 0.0 || b >= 0.0 || disc < 0.0) {
				continue; // already touching (handled above), moving away, or passing by
			}
			const double t = (-b - std::sqrt(disc)) / (2.0 * a);
			if (t < first) {
				first = t;
				const Vector2 at = d + motion * t;
				normal = at.normalized();
			}
		}
		t_free = std::max(0.0, first - 1e-6);
	} else {
		double low = 0.0, high = 1.0;
		for (int iteration = 0; iteration < 12; ++iteration) {
			const double mid = (low + high) * 0.5;
			if (clear_at(motion * mid)) {
				low = mid;
			} else {
				high = mid;
			}
		}
		t_free = low;
		for (int i = 0; i < count; ++i) {
			if (touching(near[i], motion * high, 0.0, normal)) {
				break;
			}
		}
	}
	const Vector2 travel = motion * t_free;
	Vector2 rest = motion - travel;
	const double into = rest.dot(normal);
	if (into < 0.0) {
		rest -= normal * into;
	}
	return clear_at(travel + rest) ? travel + rest : (clear_at(travel) ? travel : Vector2());
}

void PhysicsServer2D::_move_rigid_bodies(double delta) {
	bool any = false;
	double fastest = 0.0;
	int order = 0;
	_solver.assign(_rigid_by_id.size(), Solver());
	_gaps.assign(_rigid_by_id.size(), Gap());
	_motion.assign(_rigid_by_id.size(), Vector2());
	_moved.assign(_rigid_by_id.size(), Vector2());
	// The bodies' nodes lie all over memory: each velocity (and first shape)
	// is fetched a few bodies ahead, and the entry that leads to them a few more ahead.
	constexpr std::size_t NODES_AHEAD = 8, ENTRIES_AHEAD = 16;
	const std::size_t rigid_count = _rigid_by_id.size();
	for (std::size_t i = 0; i < rigid_count; ++i) {
		_prefetch_rigid_entry(i + ENTRIES_AHEAD);
		if (i + NODES_AHEAD < rigid_count) {
			const Entry& entry_ahead = _entries[static_cast<std::size_t>(_rigid_by_id[i + NODES_AHEAD])];
			if (const CollisionObject2D* ahead = entry_ahead.object) {
				__builtin_prefetch(&static_cast<const RigidBody2D*>(ahead)->linear_velocity);
			}
			// Its first shape, read for its circle.
			__builtin_prefetch(_shapes.data() + entry_ahead.shape_begin);
		}
		const int slot = _rigid_by_id[i];
		Entry& entry = _entries[static_cast<std::size_t>(slot)];
		Solver& state = _solver[static_cast<std::size_t>(order)];
		state.inverse_mass = entry.inverse_mass;
		if (entry.shape_count == 1) {
			const WorldShape2D& shape = _shapes[static_cast<std::size_t>(entry.shape_begin)];
			if (shape.count == 1) {
				state.center = shape.points[0];
				state.radius = shape.radius;
			}
		}
		if (entry.shape_count > 0 && entry.inverse_mass > 0.0) {
			any = true;
			const Vector2 motion = static_cast<const RigidBody2D&>(*entry.object).linear_velocity * delta;
			_motion[static_cast<std::size_t>(order)] = motion;
			fastest = std::max(fastest, motion.length());
		}
		entry.order = order++;
	}
	if (!any) {
		return;
	}
	// What rigid bodies slide along: everything solid that the server does not move.
	_obstacles.clear();
	_few_obstacles.clear();
	for (int shape : _obstacle_shapes) {
		_obstacles.insert(_shapes[static_cast<std::size_t>(shape)].aabb, shape);
		if (_obstacle_shapes.size() <= SpatialGrid::SCAN_LIMIT) {
			const int slot = _shape_entry[static_cast<std::size_t>(shape)];
			_few_obstacles.push_back(
					{_shapes[static_cast<std::size_t>(shape)].aabb, _entries[static_cast<std::size_t>(slot)].layer, slot});
		}
	}
	_obstacles.build();
	// Every pair that can touch by the end of the step: they close in by at most twice the fastest motion.
	const double reach = SOLVER_SKIN + fastest;
	_file_rigid_shapes(reach);
	_set_down_on_free_points();
	_find_rigid_pairs(reach);

	// Travel, in sub-steps no longer than half the body's thickness, so walls can't be skipped.
	for (std::size_t i = 0; i < rigid_count; ++i) {
		// The shapes lie apart from the entries: each body's entry, then its first shape, fetched ahead.
		_prefetch_rigid_entry(i + ENTRIES_AHEAD);
		if (i + NODES_AHEAD < rigid_count) {
			__builtin_prefetch(_shapes.data() + _entries[static_cast<std::size_t>(_rigid_by_id[i + NODES_AHEAD])].shape_begin);
		}
		const int slot = _rigid_by_id[i];
		const Entry& entry = _entries[static_cast<std::size_t>(slot)];
		if (entry.shape_count == 0 || entry.inverse_mass <= 0.0) {
			continue;
		}
		Vector2 motion = _motion[static_cast<std::size_t>(entry.order)];
		if (motion != Vector2()) {
			motion = _unblocked_motion(slot, motion);
		}
		const double length = motion.length();
		if (length <= 0.0) {
			if (_push_out_of_obstacles(slot)) {
				_solver[static_cast<std::size_t>(entry.order)].against_wall = true;
			}
			continue;
		}
		const double step = _thinnest(&_shapes[static_cast<std::size_t>(entry.shape_begin)], entry.shape_count);
		const int substeps = std::clamp(static_cast<int>(std::ceil(length / step)), 1, MAX_SUBSTEPS);
		const Vector2 part = motion / static_cast<double>(substeps);
		for (int s = 0; s < substeps; ++s) {
			_translate(slot, part);
			if (_push_out_of_obstacles(slot)) {
				_solver[static_cast<std::size_t>(entry.order)].against_wall = true;
			}
		}
	}

	// Push apart, the lighter body giving way more; walls win at the end of every pass.
	std::vector<int>& touched = _found;
	// After the first pass only pairs with a body moved since (in the last
	// pass or earlier in this one) can have changed: they are marked in
	// `_live_pairs` (one bit a pair), and the bodies moved now mark theirs
	// for the next pass in `_next_pairs`.
	const std::size_t pair_count = _pairs.size();
	const std::size_t words = (pair_count + 63) / 64;
	_live_pairs.assign(words, 0);
	_next_pairs.assign(words, 0);
	auto mark_pairs_of = [this](int body_order) {
		const auto place = static_cast<std::size_t>(body_order);
		for (int k = _adjacent_begin[place]; k < _adjacent_begin[place + 1]; ++k) {
			const auto p = static_cast<std::size_t>(_adjacent[static_cast<std::size_t>(k)]);
			const std::uint64_t bit = std::uint64_t{1} << (p & 63);
			_live_pairs[p >> 6] |= bit;
			_next_pairs[p >> 6] |= bit;
		}
	};
	// The next marked pair at or after `p` (forward) or at or before it; pair_count when none.
	auto next_live = [this, words, pair_count](std::size_t p, bool forward) {
		std::size_t w = p >> 6;
		if (forward) {
			std::uint64_t bits = _live_pairs[w] & (~std::uint64_t{0} << (p & 63));
			while (bits == 0) {
				if (++w >= words) {
					return pair_count;
				}
				bits = _live_pairs[w];
			}
			return w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
		}
		std::uint64_t bits = _live_pairs[w] & ((std::uint64_t{2} << (p & 63)) - 1);
		while (bits == 0) {
			if (w == 0) {
				return pair_count;
			}
			bits = _live_pairs[--w];
		}
		return w * 64 + 63 - static_cast<std::size_t>(std::countl_zero(bits));
	};
	double left_over = 0.0; // the deepest overlap the last pass met
	for (int pass = 0; pass < _solver_iterations && pair_count > 0; ++pass) {
		double deepest = 0.0;
		touched.clear();
		// Sweeping forth and back spreads a push through a crowd twice as fast.
		const bool forward = pass % 2 == 0;
		for (std::size_t step = 0; step < pair_count; ++step) {
			std::size_t index = forward ? step : pair_count - 1 - step;
			if (pass > 0) {
				index = next_live(index, forward);
				if (index == pair_count) {
					break;
				}
				step = forward ? index : pair_count - 1 - index;
			}
			const Pair& pair = _pairs[index];
			Solver& a_state = _solver[static_cast<std::size_t>(pair.first_order)];
			Solver& b_state = _solver[static_cast<std::size_t>(pair.second_order)];
			Contact2D contact;
			if (pair.circles) {
				const double apart = a_state.radius + b_state.radius;
				const Vector2 d = a_state.center - b_state.center;
				const double distance_squared = d.length_squared();
				if (distance_squared >= apart * apart) {
					continue;
				}
				const double distance = std::sqrt(distance_squared);
				contact.normal = distance > 0.0 ? d / distance : Vector2(1.0, 0.0);
				contact.depth = apart - distance;
				if (contact.depth <= CONTACT_SLOP) {
					continue;
				}
			} else {
				_settle_pending(pair.first_order);
				_settle_pending(pair.second_order);
				if (!shapes_contact(_shapes[static_cast<std::size_t>(pair.first_shape)],
							_shapes[static_cast<std::size_t>(pair.second_shape)], contact) ||
						contact.depth <= CONTACT_SLOP) {
					continue;
				}
			}
			// A body held by a wall gives no way: the other one moves, so the
			// wall does not push it straight back into its neighbour.
			double wa = a_state.against_wall ? 0.0 : a_state.inverse_mass;
			double wb = b_state.against_wall ? 0.0 : b_state.inverse_mass;
			if (wa + wb <= 0.0) {
				wa = a_state.inverse_mass;
				wb = b_state.inverse_mass;
			}
			deepest = std::max(deepest, contact.depth);
			const int slot_a = _rigid_by_id[static_cast<std::size_t>(pair.first_order)];
			const int slot_b = _rigid_by_id[static_cast<std::size_t>(pair.second_order)];
			const double share = contact.depth / (wa + wb);
			_nudge(pair.first_order, slot_a, contact.normal * (share * wa));
			_nudge(pair.second_order, slot_b, contact.normal * (-share * wb));
			const int first_order = pair.first_order, second_order = pair.second_order;
			for (auto [slot, state, body_order] :
					{std::tuple{slot_a, &a_state, first_order}, std::tuple{slot_b, &b_state, second_order}}) {
				if (state->moved_pass != pass) {
					state->moved_pass = pass;
					touched.push_back(slot);
					mark_pairs_of(body_order);
				}
			}
		}
		bool walled = false;
		for (int slot : touched) {
			_settle_pending(_entries[static_cast<std::size_t>(slot)].order);
			if (_push_out_of_obstacles(slot)) {
				_solver[static_cast<std::size_t>(_entries[static_cast<std::size_t>(slot)].order)].against_wall = true;
				walled = true;
			}
		}
		left_over = deepest;
		if (touched.empty() || (deepest <= SOLVER_TOLERANCE && !walled)) {
			break;
		}
		_live_pairs.swap(_next_pairs);
		std::fill(_next_pairs.begin(), _next_pairs.end(), 0);
	}

	if (left_over > SETTLED_OVERLAP) {
		// A jam the passes could not undo: those still deep in another look
		// for a free point at the start of the next step.
		for (const Pair& pair : _pairs) {
			Contact2D contact;
			if (shapes_contact(_shapes[static_cast<std::size_t>(pair.first_shape)],
						_shapes[static_cast<std::size_t>(pair.second_shape)], contact) &&
					contact.depth > SETTLED_OVERLAP) {
				for (int body_order : {pair.first_order, pair.second_order}) {
					_entries[static_cast<std::size_t>(_rigid_by_id[static_cast<std::size_t>(body_order)])].unsettled = true;
				}
			}
		}
	}

	// A body's move tells its watch, which moves the shapes of what hangs
	// below it (a hurtbox): its watch's packed record, then the entries and
	// first shapes of what it places are fetched ahead, each once the link
	// before it is in the cache.
	constexpr std::size_t WATCH_AHEAD = 5, BELOW_AHEAD = 3, BELOW_SHAPES_AHEAD = 1;
	// The records looked up WATCH_AHEAD bodies ahead, by place (modulo the size), for the two later fetches.
	const HotWatch* hot_ring[8] = {};
	auto hot_at = [&hot_ring](std::size_t place) -> const HotWatch*& { return hot_ring[place & 7]; };
	for (std::size_t i = 0; i < rigid_count; ++i) {
		_prefetch_rigid_entry(i + ENTRIES_AHEAD);
		if (i + NODES_AHEAD < rigid_count) {
			if (const CollisionObject2D* ahead =
							_entries[static_cast<std::size_t>(_rigid_by_id[i + NODES_AHEAD])].object) {
				ahead->_prefetch_fields();
			}
		}
		const HotWatch*& watch_ahead = hot_at(i + WATCH_AHEAD);
		watch_ahead = nullptr;
		if (i + WATCH_AHEAD < rigid_count) {
			const Entry& ahead = _entries[static_cast<std::size_t>(_rigid_by_id[i + WATCH_AHEAD])];
			if (ahead.object && ahead.own_watch >= 0) {
				watch_ahead = &_hot_watches[static_cast<std::size_t>(ahead.own_watch)];
				__builtin_prefetch(watch_ahead);
			}
		}
		if (const HotWatch* hot = hot_at(i + BELOW_AHEAD)) {
			for (int k = 0; k < hot->count; ++k) {
				__builtin_prefetch(&_entries[static_cast<std::size_t>(hot->slots[k])]);
			}
		}
		if (const HotWatch* hot = hot_at(i + BELOW_SHAPES_AHEAD)) {
			for (int k = 0; k < hot->count; ++k) {
				__builtin_prefetch(_shapes.data() + _entries[static_cast<std::size_t>(hot->slots[k])].shape_begin);
			}
		}
		const int slot = _rigid_by_id[i];
		Entry& entry = _entries[static_cast<std::size_t>(slot)];
		const Vector2 moved = _moved[i];
		if (moved != Vector2() && entry.object) {
			// Its shapes are already where it goes; what hangs below it moves as far.
			_muted_slot = slot;
			_muted_offset = moved;
			if (entry.plain && !entry.dirty) {
				// Nothing from it up is rotated or scaled (a change since would
				// have marked it): the global offset is its own.
				entry.object->translate(moved);
			} else {
				entry.object->_physics_translate(moved);
			}
			_muted_slot = -1;
		}
		if (entry.shape_count > 0) {
			const Rect2& box = _shapes[static_cast<std::size_t>(entry.shape_begin)].aabb;
			entry.resting = true;
			_rest_at[static_cast<std::size_t>(slot)] = box.position + box.size * 0.5;
		}
	}
}

} // namespace engine
