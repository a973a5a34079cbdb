#include "engine/core/physics_server_2d.h"

#include "engine/core/rigid_body_2d.h"

#include <algorithm>
#include <cmath>

// The rigid-body part of the physics step: travel, then the push-apart.

namespace engine {

void PhysicsServer2D::_translate(int slot, Vector2 offset) {
	Entry& entry = _entries[static_cast<std::size_t>(slot)];
	for (int i = 0; i < entry.shape_count; ++i) {
		_shapes[static_cast<std::size_t>(entry.shape_begin + i)].translate(offset);
	}
	entry.moved += offset;
}

bool PhysicsServer2D::_push_out_of_obstacles(int slot) {
	bool pushed_any = false;
	for (int pass = 0; pass < MAX_PUSH_OUT_PASSES; ++pass) {
		bool pushed = false;
		const Entry& entry = _entries[static_cast<std::size_t>(slot)];
		for (int i = 0; i < entry.shape_count; ++i) {
			const int mine = entry.shape_begin + i;
			_obstacles.query(_shapes[static_cast<std::size_t>(mine)].aabb, [&](std::int32_t other, const Rect2&) {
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
			});
		}
		if (!pushed) {
			break;
		}
		pushed_any = true;
	}
	return pushed_any;
}

void PhysicsServer2D::_find_rigid_pairs(double reach) {
	_rigid_grid.clear();
	for (int slot : _rigid_by_id) {
		const Entry& entry = _entries[static_cast<std::size_t>(slot)];
		for (int i = 0; i < entry.shape_count; ++i) {
			_rigid_grid.insert(_shapes[static_cast<std::size_t>(entry.shape_begin + i)].aabb.grow(reach),
					entry.shape_begin + i);
		}
	}
	_rigid_grid.build();
	_pairs.clear();
	for (int slot : _rigid_by_id) {
		const Entry& entry = _entries[static_cast<std::size_t>(slot)];
		if (entry.inverse_mass <= 0.0) {
			continue; // frozen: a wall to the others
		}
		for (int i = 0; i < entry.shape_count; ++i) {
			const int mine = entry.shape_begin + i;
			const std::size_t from = _pairs.size();
			_rigid_grid.query(_shapes[static_cast<std::size_t>(mine)].aabb.grow(reach), [&](std::int32_t other, const Rect2&) {
				const Entry& partner = _entries[static_cast<std::size_t>(_shape_entry[static_cast<std::size_t>(other)])];
				if (partner.order <= entry.order || partner.inverse_mass <= 0.0) {
					return;
				}
				if (!_blocks_in_step(entry, partner) && !_blocks_in_step(partner, entry)) {
					return;
				}
				_pairs.push_back({mine, other, entry.order, partner.order});
			});
			// Keep the solver's order independent of the grid's.
			std::sort(_pairs.begin() + static_cast<std::ptrdiff_t>(from), _pairs.end(),
					[](const Pair& a, const Pair& b) { return a.second_shape < b.second_shape; });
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
	struct Near {
		const WorldShape2D* mine;
		const WorldShape2D* theirs;
	};
	constexpr int MAX_NEAR = 48;
	Near near[MAX_NEAR];
	int count = 0;
	bool circles = true;
	for (int k = _adjacent_begin[order]; k < _adjacent_begin[order + 1] && count < MAX_NEAR; ++k) {
		const Pair& pair = _pairs[static_cast<std::size_t>(_adjacent[static_cast<std::size_t>(k)])];
		const bool first = pair.first_order == entry.order;
		const int theirs = first ? pair.second_shape : pair.first_shape;
		const int their_order = first ? pair.second_order : pair.first_order;
		if (_solver[static_cast<std::size_t>(their_order)].inverse_mass > entry.inverse_mass) {
			continue;
		}
		const WorldShape2D& a = _shapes[static_cast<std::size_t>(first ? pair.first_shape : pair.second_shape)];
		const WorldShape2D& b = _shapes[static_cast<std::size_t>(theirs)];
		circles = circles && a.count == 1 && b.count == 1;
		near[count++] = {&a, &b};
	}
	if (count == 0) {
		return motion;
	}
	// The normal from a neighbour that touches (or nearly) the body moved by `offset`.
	auto touching = [](const Near& n, Vector2 offset, double gap, Vector2& normal) {
		if (n.mine->count == 1 && n.theirs->count == 1) {
			const Vector2 d = n.mine->points[0] + offset - n.theirs->points[0];
			const double reach = n.mine->radius + n.theirs->radius + gap;
			const double distance_squared = d.length_squared();
			if (distance_squared >= reach * reach) {
				return false;
			}
			const double distance = std::sqrt(distance_squared);
			normal = distance > 0.0 ? d / distance : Vector2(1.0, 0.0);
			return true;
		}
		WorldShape2D probe = *n.mine;
		probe.translate(offset);
		probe.radius += gap;
		probe.update_aabb();
		Contact2D contact;
		if (!shapes_contact(probe, *n.theirs, contact) || contact.depth <= (gap > 0.0 ? 0.0 : CONTACT_SLOP)) {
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
	auto clear_at = [&](Vector2 offset) {
		Vector2 ignored;
		for (int i = 0; i < count; ++i) {
			if (touching(near[i], offset, -CONTACT_SLOP, ignored)) {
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
			const Vector2 d = near[i].mine->points[0] - near[i].theirs->points[0];
			const double reach = near[i].mine->radius + near[i].theirs->radius;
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
	for (int slot : _rigid_by_id) {
		Entry& entry = _entries[static_cast<std::size_t>(slot)];
		_solver[static_cast<std::size_t>(order)].inverse_mass = entry.inverse_mass;
		entry.order = order++;
		if (entry.shape_count > 0 && entry.inverse_mass > 0.0) {
			any = true;
			fastest = std::max(fastest, static_cast<const RigidBody2D&>(*entry.object).linear_velocity.length() * delta);
		}
	}
	if (!any) {
		return;
	}
	// What rigid bodies slide along: everything solid that the server does not move.
	_obstacles.clear();
	for (int shape : _obstacle_shapes) {
		_obstacles.insert(_shapes[static_cast<std::size_t>(shape)].aabb, shape);
	}
	_obstacles.build();
	// Every pair that can touch by the end of the step: they close in by at most twice the fastest motion.
	_find_rigid_pairs(SOLVER_SKIN + fastest);

	// Travel, in sub-steps no longer than half the body's thickness, so walls can't be skipped.
	for (int slot : _rigid_by_id) {
		const Entry& entry = _entries[static_cast<std::size_t>(slot)];
		if (entry.shape_count == 0 || entry.inverse_mass <= 0.0) {
			continue;
		}
		Vector2 motion = static_cast<const RigidBody2D&>(*entry.object).linear_velocity * delta;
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
	for (int pass = 0; pass < _solver_iterations && !_pairs.empty(); ++pass) {
		double deepest = 0.0;
		touched.clear();
		// Sweeping forth and back spreads a push through a crowd twice as fast.
		const bool forward = pass % 2 == 0;
		for (std::size_t p = 0; p < _pairs.size(); ++p) {
			const Pair& pair = _pairs[forward ? p : _pairs.size() - 1 - p];
			Solver& a_state = _solver[static_cast<std::size_t>(pair.first_order)];
			Solver& b_state = _solver[static_cast<std::size_t>(pair.second_order)];
			// After the first pass only pairs with a body moved since can have changed.
			if (pass > 0 && a_state.moved_pass < pass - 1 && b_state.moved_pass < pass - 1) {
				continue;
			}
			Contact2D contact;
			if (!shapes_contact(_shapes[static_cast<std::size_t>(pair.first_shape)],
						_shapes[static_cast<std::size_t>(pair.second_shape)], contact) ||
					contact.depth <= CONTACT_SLOP) {
				continue;
			}
			// A body held by a wall gives no way: the other one moves, so the
			// wall does not push it straight back into its neighbour.
			double wa = a_state.against_wall ? 0.0 : a_state.inverse_mass;
			double wb = b_state.against_wall ? 0.0 : b_state.inverse_mass;
			if (wa + wb <= 0.0) {
				wa = a_state.inverse_mass;
				wb = b_state.inverse_mass;
			}
			const double share = contact.depth / (wa + wb);
			deepest = std::max(deepest, contact.depth);
			const int slot_a = _rigid_by_id[static_cast<std::size_t>(pair.first_order)];
			const int slot_b = _rigid_by_id[static_cast<std::size_t>(pair.second_order)];
			_translate(slot_a, contact.normal * (share * wa));
			_translate(slot_b, contact.normal * (-share * wb));
			for (auto [slot, state] : {std::pair{slot_a, &a_state}, std::pair{slot_b, &b_state}}) {
				if (state->moved_pass != pass) {
					state->moved_pass = pass;
					touched.push_back(slot);
				}
			}
		}
		bool walled = false;
		for (int slot : touched) {
			if (_push_out_of_obstacles(slot)) {
				_solver[static_cast<std::size_t>(_entries[static_cast<std::size_t>(slot)].order)].against_wall = true;
				walled = true;
			}
		}
		if (touched.empty() || (deepest <= SOLVER_TOLERANCE && !walled)) {
			break;
		}
	}

	for (int slot : _rigid_by_id) {
		Entry& entry = _entries[static_cast<std::size_t>(slot)];
		if (entry.moved != Vector2() && entry.object) {
			entry.object->_physics_translate(entry.moved);
		}
	}
}

} // namespace engine
