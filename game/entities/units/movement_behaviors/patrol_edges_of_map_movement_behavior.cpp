/*
 * Draws the band depth once, then picks each new goal from the side of the map where the owner
 * stands at that moment. The wandering base decides when a goal is due.
 */
#include "game/entities/units/movement_behaviors/patrol_edges_of_map_movement_behavior.h"

#include "game/singletons/utils.h"

#include "engine/core/random_number_generator.h"

#include <algorithm>
#include <cmath>

namespace game {

Behavior& PatrolEdgesOfMapMovementBehavior::init(engine::Node2D& parent) {
	WanderingMovementBehavior::init(parent);
	const double spread = edge_randomization;
	// With the defaults, 300 and 100, the depth lies between 200 and 400.
	_band_depth = static_cast<int>(std::trunc(edge_distance + engine::global_rng().randf_range(-spread, spread)));
	return *this;
}

engine::Vector2 PatrolEdgesOfMapMovementBehavior::get_new_target() {
	Utils& utils = Utils::get();
	const engine::Vector2 low = _min_pos();
	const engine::Vector2 high = _max_pos();
	const double depth = _band_depth;
	const Direction side = utils.get_direction_from_pos(_owner_position(), low, high, depth);
	const engine::Vector2 point = utils.get_rand_pos_from_direction_within_distance(side, low, high, depth);
	// std::clamp needs ordered limits; the inner max provides them even if high is below low.
	return {std::clamp(point.x, low.x, std::max(low.x, high.x)), std::clamp(point.y, low.y, std::max(low.y, high.y))};
}

} // namespace game
