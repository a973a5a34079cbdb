#pragma once

#include "game/entities/units/movement_behaviors/wandering_movement_behavior.h"

namespace game {

// Wanders from one uniform point of the owner's movement bounds to the next.
class TargetRandPosMovementBehavior : public WanderingMovementBehavior {
	ENGINE_NODE(TargetRandPosMovementBehavior, WanderingMovementBehavior)
public:
	engine::Vector2 get_new_target() override;
};

} // namespace game
