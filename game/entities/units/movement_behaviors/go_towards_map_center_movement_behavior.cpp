/*
 * Asks the zone service for the map centre on each call and keeps no copy, so movement and goal
 * use its current answer.
 */
#include "game/entities/units/movement_behaviors/go_towards_map_center_movement_behavior.h"

#include "game/singletons/zone_service.h"

namespace game {

std::optional<engine::Vector2> GoTowardsMapCenterMovementBehavior::get_target_position() const {
	return ZoneService::get().get_map_center();
}

engine::Vector2 GoTowardsMapCenterMovementBehavior::get_movement() {
	return ZoneService::get().get_map_center() - _owner_position();
}

} // namespace game
