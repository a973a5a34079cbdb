/*
 * Replaces the inherited apply and unapply with empty bodies.
 */
#include "game/effects/weapons/weapon_percent_damage_effect.h"

namespace game {

void WeaponPercentDamageEffect::apply(int) {}

void WeaponPercentDamageEffect::unapply(int) {}

} // namespace game
