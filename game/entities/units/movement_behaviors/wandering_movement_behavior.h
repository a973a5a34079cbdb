#pragma once

#include "game/entities/units/movement_behaviors/enemy_movement_behavior.h"

#include <optional>

namespace game {

// The rule of the wandering strategies: the goal starts as the zero vector
// and is replaced by `get_new_target()` whenever it is zero or within
// EQUALITY_PRECISION of the owner; the owner heads straight for it.
class WanderingMovementBehavior : public EnemyMovementBehavior {
	ENGINE_NODE(WanderingMovementBehavior, EnemyMovementBehavior)
public:
	engine::Vector2 get_movement() override;
	std::optional<engine::Vector2> get_target_position() const override { return _current_target; }
	// The next goal; the base stays where the owner is.
	virtual engine::Vector2 get_new_target() { return _owner_position(); }

	void set_current_target(engine::Vector2 goal) { _current_target = goal; }

protected:
	// Draws a new goal now (subclasses that renew it on their own clock).
	void _renew_target() { _current_target = get_new_target(); }

	engine::Vector2 _current_target;
};

} // namespace game
