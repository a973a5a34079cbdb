/*
 * Binds the parent at init and answers subclasses' questions about position, target and bounds
 * through those references, with a fallback for each when the reference is empty.
 */
#include "game/entities/units/movement_behaviors/enemy_movement_behavior.h"

#include "game/entities/units/enemies/enemy.h"

namespace game {

Behavior& EnemyMovementBehavior::init(engine::Node2D& parent) {
	MovementBehavior::init(parent);
	_unit = dynamic_cast<Unit*>(&parent);
	// Null for a unit that is not an enemy: position and bounds still work, but there is no
	// target.
	_enemy = dynamic_cast<Enemy*>(&parent);
	return *this;
}

Unit* EnemyMovementBehavior::_owner() const { return _unit.get(); }

engine::Vector2 EnemyMovementBehavior::_owner_position() const {
	const Unit* unit = _unit.get();
	return unit ? unit->get_global_position() : get_global_position();
}

Unit* EnemyMovementBehavior::_target() const {
	const Enemy* enemy = _enemy.get();
	return enemy ? enemy->get_target() : nullptr;
}

engine::Vector2 EnemyMovementBehavior::_min_pos() const {
	const Unit* unit = _unit.get();
	return unit ? unit->get_min_pos() : engine::Vector2();
}

engine::Vector2 EnemyMovementBehavior::_max_pos() const {
	const Unit* unit = _unit.get();
	return unit ? unit->get_max_pos() : engine::Vector2();
}

} // namespace game
