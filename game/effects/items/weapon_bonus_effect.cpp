/*
 * Supplies the list key and the extra text argument that set a weapon family bonus apart from
 * StatBonusEffect, which does the rest.
 */
#include "game/effects/items/weapon_bonus_effect.h"

#include "game/effects/effect_helpers.h"

namespace game {

namespace {
constexpr std::string_view LIST_KEY = "weapon_bonus";
}

std::string WeaponBonusEffect::_list_key() const { return std::string(LIST_KEY); }

std::vector<std::string> WeaponBonusEffect::get_args(int player_index) const {
	std::vector<std::string> args = StatBonusEffect::get_args(player_index);
	// Appended last, so the base class's arguments keep their positions in the text.
	args.push_back(effect_helpers::tr_upper(weapon_name));
	return args;
}

std::span<const Field<WeaponBonusEffect>> WeaponBonusEffect::fields() {
	static constexpr Field<WeaponBonusEffect> FIELDS[] = {
			field::text<&WeaponBonusEffect::weapon_name>("weapon_name"),
			field::text<&WeaponBonusEffect::weapon_id>("weapon_id"),
	};
	return FIELDS;
}

} // namespace game
