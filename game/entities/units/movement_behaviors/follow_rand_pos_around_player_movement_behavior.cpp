/*
 * Draws the offset at init and adds it to the target's current position on each query, so the goal
 * moves with the target while the offset stays the same.
 */
#include "game/entities/units/movement_behaviors/follow_rand_pos_around_player_movement_behavior.h"

#include "game/entities/units/unit/unit.h"

#include "engine/core/random_number_generator.h"

#include <cmath>

namespace game {

Behavior& FollowRandPosAroundPlayerMovementBehavior::init(engine::Node2D& parent) {
	EnemyMovementBehavior::init(parent);
	engine::RandomNumberGenerator& rng = engine::global_rng();
	const double spread = range_randomization;
	// Cut to whole pixels: 200 with a draw of -20.5 gives 179.
	const double range = std::trunc(range_around_player + rng.randf_range(-spread, spread));
	const double x = rng.randf_range(-range, range);
	const double y = rng.randf_range(-range, range);
	_offset = engine::Vector2(x, y);
	if (!allow_within) {
		// Stretches the drawn point to the full range: (30, 40) with range 200 becomes (120, 160).
		_offset = _offset.normalized() * range;
	}
	return *this;
}

std::optional<engine::Vector2> FollowRandPosAroundPlayerMovementBehavior::get_target_position() const {
	const Unit* target = _target();
	return target ? target->get_global_position() + _offset : _owner_position();
}

engine::Vector2 FollowRandPosAroundPlayerMovementBehavior::get_movement() {
	// Both branches of get_target_position return a point, so the optional is never empty here.
	const engine::Vector2 goal = *get_target_position();
	const engine::Vector2 here = _owner_position();
	if (goal.distance_squared_to(here) <= EQUALITY_PRECISION * EQUALITY_PRECISION) {
		return {};
	}
	return goal - here;
}

} // namespace game
