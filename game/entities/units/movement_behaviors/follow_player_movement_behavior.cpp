/*
 * Reads the target afresh on each call, so the owner follows it as it moves.
 */
#include "game/entities/units/movement_behaviors/follow_player_movement_behavior.h"

#include "game/entities/units/unit/unit.h"

namespace game {

std::optional<engine::Vector2> FollowPlayerMovementBehavior::get_target_position() const {
	const Unit* target = _target();
	return target ? target->get_global_position() : get_global_position();
}

engine::Vector2 FollowPlayerMovementBehavior::get_movement() {
	const Unit* target = _target();
	// Left unnormalised, since only the direction of a movement counts.
	return target ? target->get_global_position() - _owner_position() : engine::Vector2();
}

} // namespace game
