#pragma once

#include "game/entities/units/movement_behaviors/movement_behavior.h"

#include "engine/core/math.h"

namespace game {

class Enemy;
class Unit;

// The base of the enemies' movement strategies: keeps its owner (a unit,
// usually an enemy) at hand so the per-tick questions cost no look-up.
class EnemyMovementBehavior : public MovementBehavior {
	ENGINE_NODE(EnemyMovementBehavior, MovementBehavior)
public:
	Behavior& init(engine::Node2D& parent) override;

protected:
	Unit* _owner() const;
	// The owner's position; the behaviour's own before `init`.
	engine::Vector2 _owner_position() const;
	// The owning enemy's current target, or null (no enemy, no target, gone).
	Unit* _target() const;
	engine::Vector2 _min_pos() const;
	engine::Vector2 _max_pos() const;

private:
	engine::NodeRef<Unit> _unit;
	engine::NodeRef<Enemy> _enemy;
};

} // namespace game
