#pragma once

#include "game/effects/items/percent_damage_effect.h"

namespace game {

// A weapon's own percent-damage-taken ability: read from the weapon's list
// of effects through its array form; changes nothing in the effects dictionary.
class WeaponPercentDamageEffect : public PercentDamageEffect {
	ENGINE_OBJECT(WeaponPercentDamageEffect, PercentDamageEffect)
public:
	GAME_EFFECT_ID("weapon_percent_damage_effect")

	void apply(int player_index) override;
	void unapply(int player_index) override;
};

} // namespace game
