/*
 * Replaces the inherited apply and unapply with empty bodies.
 */
#include "game/effects/weapons/weapon_effect_with_sub_effects.h"

namespace game {

void WeaponEffectWithSubEffects::apply(int) {}

void WeaponEffectWithSubEffects::unapply(int) {}

} // namespace game
