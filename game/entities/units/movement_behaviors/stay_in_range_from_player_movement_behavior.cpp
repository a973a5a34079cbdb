/*
 * Recomputes the goal from both current positions on each call, so an owner too far away closes in
 * and one too near backs off.
 */
#include "game/entities/units/movement_behaviors/stay_in_range_from_player_movement_behavior.h"

#include "game/entities/units/unit/unit.h"

#include "engine/core/random_number_generator.h"

namespace game {

void StayInRangeFromPlayerMovementBehavior::_ready() {
	const double spread = target_range_randomization;
	// A zero spread skips the draw and leaves the shared random sequence untouched.
	_range = target_range + (spread != 0.0 ? engine::global_rng().randf_range(-spread, spread) : 0.0);
}

std::optional<engine::Vector2> StayInRangeFromPlayerMovementBehavior::get_target_position() const {
	const Unit* target = _target();
	const engine::Vector2 here = _owner_position();
	if (target == nullptr) {
		return here;
	}
	const engine::Vector2 from = target->get_global_position();
	// With the target at (0, 0), the owner at (500, 0) and a range of 300, the goal is (300, 0).
	return from + (here - from).normalized() * _range;
}

engine::Vector2 StayInRangeFromPlayerMovementBehavior::get_movement() {
	const engine::Vector2 goal = *get_target_position();
	const engine::Vector2 here = _owner_position();
	if (goal.distance_squared_to(here) <= EQUALITY_PRECISION * EQUALITY_PRECISION) {
		return {};
	}
	return goal - here;
}

} // namespace game
