/*
 * Feeds the goal of a unit entering the detection area into the wandering logic it inherits.
 */
#include "game/entities/units/movement_behaviors/copy_nearby_entities_movement_behavior.h"

#include "game/entities/units/unit/unit.h"

#include "engine/core/area_2d.h"

namespace game {

void CopyNearbyEntitiesMovementBehavior::_ready() {
	if (auto* area = get_node<engine::Area2D>("DetectionArea")) {
		area->body_entered.connect(this, &CopyNearbyEntitiesMovementBehavior::_on_DetectionArea_body_entered);
	}
}

void CopyNearbyEntitiesMovementBehavior::_on_DetectionArea_body_entered(engine::PhysicsBody2D* body) {
	const auto* unit = dynamic_cast<const Unit*>(body);
	// The owner is itself a unit, and copying its own goal would be pointless.
	if (unit == nullptr || unit == _owner()) {
		return;
	}
	if (const std::optional<engine::Vector2> goal = unit->get_current_target()) {
		// Once this goal is reached, the wandering base draws a random one again.
		_current_target = *goal;
	}
}

} // namespace game
