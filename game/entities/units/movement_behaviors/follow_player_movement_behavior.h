#pragma once

#include "game/entities/units/movement_behaviors/enemy_movement_behavior.h"

#include <optional>

namespace game {

// Heads for the owner's current target; without one it stays put.
class FollowPlayerMovementBehavior : public EnemyMovementBehavior {
	ENGINE_NODE(FollowPlayerMovementBehavior, EnemyMovementBehavior)
public:
	engine::Vector2 get_movement() override;
	// The target's position, or this behaviour's own once the target is gone.
	std::optional<engine::Vector2> get_target_position() const override;
};

} // namespace game
