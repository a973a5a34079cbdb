#include "game/effects/items/weapon_bonus_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/singletons/utils.h"

namespace game {

namespace {
constexpr std::string_view LIST_KEY = "weapon_bonus";
}

std::string WeaponBonusEffect::_list_key() const { return std::string(LIST_KEY); }

engine::VariantList WeaponBonusEffect::_entry() const { return {weapon_id, stat_name, value}; }

std::vector<std::string> WeaponBonusEffect::get_args(int) const {
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(stat_displayed_name),
			effect_helpers::tr_upper(weapon_name)};
}

std::span<const Field<WeaponBonusEffect>> WeaponBonusEffect::fields() {
	static constexpr Field<WeaponBonusEffect> FIELDS[] = {
			field::text<&WeaponBonusEffect::weapon_name>("weapon_name"),
			field::text<&WeaponBonusEffect::weapon_id>("weapon_id"),
			field::text<&WeaponBonusEffect::stat_displayed_name>("stat_displayed_name"),
			field::text<&WeaponBonusEffect::stat_name>("stat_name"),
	};
	return FIELDS;
}

} // namespace game
