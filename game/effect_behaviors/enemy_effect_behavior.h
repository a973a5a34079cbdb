#pragma once

#include "game/effect_behaviors/unit_effect_behavior.h"
#include "game/effects/burning_data.h"

namespace game {

// The base of the behaviours enemies carry. Units ask the three enemy hooks
// of every child of an enemy's `EffectBehaviors`.
class EnemyEffectBehavior : public UnitEffectBehavior {
	ENGINE_NODE(EnemyEffectBehavior, UnitEffectBehavior)
public:
	// Binds the enemy and returns the behaviour.
	virtual EnemyEffectBehavior& init(Unit& enemy);
	// Each burn tick, before the burn damage is taken.
	virtual void on_burned(BurningType type, int from_player_index) {
		(void)type;
		(void)from_player_index;
	}
	// Bonus percent joined to the hit's other bonuses before armour; asked
	// again for the critical value. `hitbox` is null for burns and other
	// damage without a hit package.
	virtual int get_bonus_damage(const Hitbox* hitbox, int from_player_index) {
		(void)hitbox;
		(void)from_player_index;
		return 0;
	}
	// After every target choice of the enemy; may pick another target.
	virtual void update_target() {}
};

} // namespace game
