#pragma once

#include "game/entities/units/movement_behaviors/enemy_movement_behavior.h"

#include <optional>

namespace game {

// Keeps to a point fixed relative to the target: an offset drawn once at
// `init`, uniform in the square of half-side R (or on the circle of radius
// R when `allow_within` is off). Stands still within EQUALITY_PRECISION of it.
class FollowRandPosAroundPlayerMovementBehavior : public EnemyMovementBehavior {
	ENGINE_NODE(FollowRandPosAroundPlayerMovementBehavior, EnemyMovementBehavior)
public:
	int range_around_player = 200;
	int range_randomization = 0;
	bool allow_within = true;

	Behavior& init(engine::Node2D& parent) override;
	engine::Vector2 get_movement() override;
	// The target's position plus the offset; the owner's own without a target.
	std::optional<engine::Vector2> get_target_position() const override;
	engine::Vector2 get_offset() const { return _offset; }

private:
	engine::Vector2 _offset;
};

} // namespace game
