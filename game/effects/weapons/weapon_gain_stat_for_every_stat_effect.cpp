/*
 * Replaces the inherited apply and unapply with empty bodies, and binds the one field this class
 * adds, the name of the raised stat, to its record key.
 */
#include "game/effects/weapons/weapon_gain_stat_for_every_stat_effect.h"

#include "game/effects/effect_helpers.h"

namespace game {

void WeaponGainStatForEveryStatEffect::apply(int) {}

void WeaponGainStatForEveryStatEffect::unapply(int) {}

std::span<const Field<WeaponGainStatForEveryStatEffect>> WeaponGainStatForEveryStatEffect::fields() {
	static constexpr Field<WeaponGainStatForEveryStatEffect> FIELDS[] = {
			field::text<&WeaponGainStatForEveryStatEffect::increased_stat_name>("increased_stat_name"),
	};
	return FIELDS;
}

} // namespace game
