#pragma once

#include "game/effects/items/effect_with_sub_effects.h"

namespace game {

// A weapon's own every-x-shot rule, read from the weapon's list of effects
// like the entries of "modify_every_x_projectile"; changes nothing in the
// effects dictionary.
class WeaponEffectWithSubEffects : public EffectWithSubEffects {
	ENGINE_OBJECT(WeaponEffectWithSubEffects, EffectWithSubEffects)
public:
	GAME_EFFECT_ID("weapon_effect_with_sub_effects")

	void apply(int player_index) override;
	void unapply(int player_index) override;
};

} // namespace game
