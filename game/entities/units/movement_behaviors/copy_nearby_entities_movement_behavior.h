#pragma once

#include "game/entities/units/movement_behaviors/target_rand_pos_movement_behavior.h"

namespace engine {
class PhysicsBody2D;
}

namespace game {

// Wanders like TargetRandPosMovementBehavior, and when a body enters its
// child `DetectionArea` heads where that body heads (its goal point); a body
// without a goal point changes nothing.
class CopyNearbyEntitiesMovementBehavior : public TargetRandPosMovementBehavior {
	ENGINE_NODE(CopyNearbyEntitiesMovementBehavior, TargetRandPosMovementBehavior)
public:
	void _on_DetectionArea_body_entered(engine::PhysicsBody2D* body);

protected:
	void _ready();
};

} // namespace game
