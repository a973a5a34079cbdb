#pragma once

#include "game/entities/units/movement_behaviors/enemy_movement_behavior.h"

#include <optional>

namespace game {

// Keeps a distance R from the target, on the line from the target toward
// the owner; R is drawn at set-up (not cut to whole pixels). Stands still
// within EQUALITY_PRECISION of that point.
class StayInRangeFromPlayerMovementBehavior : public EnemyMovementBehavior {
	ENGINE_NODE(StayInRangeFromPlayerMovementBehavior, EnemyMovementBehavior)
public:
	int target_range = 300;
	int target_range_randomization = 100;

	engine::Vector2 get_movement() override;
	// The owner's own position without a target.
	std::optional<engine::Vector2> get_target_position() const override;
	double get_range() const { return _range; }

protected:
	void _ready();

private:
	double _range = 300.0;
};

} // namespace game
