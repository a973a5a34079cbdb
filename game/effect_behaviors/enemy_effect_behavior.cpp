/*
 * Binds the enemy that `get_unit()` returns from then on.
 */
#include "game/effect_behaviors/enemy_effect_behavior.h"

#include "game/entities/units/unit/unit.h"

namespace game {

EnemyEffectBehavior& EnemyEffectBehavior::init(Unit& enemy) {
	_parent = &enemy;
	return *this;
}

} // namespace game
