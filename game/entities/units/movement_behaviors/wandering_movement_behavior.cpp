/*
 * Renews the goal before computing the movement, so the tick that reaches one goal already heads
 * for the next.
 */
#include "game/entities/units/movement_behaviors/wandering_movement_behavior.h"

namespace game {

engine::Vector2 WanderingMovementBehavior::get_movement() {
	const engine::Vector2 here = _owner_position();
	if (_current_target == engine::Vector2() ||
			_current_target.distance_squared_to(here) <= EQUALITY_PRECISION * EQUALITY_PRECISION) {
		_renew_target();
	}
	return _current_target - here;
}

} // namespace game
