#pragma once

#include "game/entities/units/movement_behaviors/enemy_movement_behavior.h"

#include <optional>

namespace game {

// Heads for the centre of the map.
class GoTowardsMapCenterMovementBehavior : public EnemyMovementBehavior {
	ENGINE_NODE(GoTowardsMapCenterMovementBehavior, EnemyMovementBehavior)
public:
	engine::Vector2 get_movement() override;
	std::optional<engine::Vector2> get_target_position() const override;
};

} // namespace game
