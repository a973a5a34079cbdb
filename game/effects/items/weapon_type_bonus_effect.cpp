#include "game/effects/items/weapon_type_bonus_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

namespace game {

namespace {
constexpr std::string_view LIST_KEY = "weapon_type_bonus";
}

std::string WeaponTypeBonusEffect::_list_key() const { return std::string(LIST_KEY); }

engine::VariantList WeaponTypeBonusEffect::_entry() const { return {static_cast<int>(weapon_type), stat_name, value}; }

std::vector<std::string> WeaponTypeBonusEffect::get_args(int) const {
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(stat_displayed_name)};
}

namespace {
constexpr EnumName<WeaponTypeBonusEffect::Type> TYPE_NAMES[] = {
		{WeaponTypeBonusEffect::MELEE, "melee"},
		{WeaponTypeBonusEffect::RANGED, "ranged"},
};
} // namespace

std::span<const Field<WeaponTypeBonusEffect>> WeaponTypeBonusEffect::fields() {
	static constexpr Field<WeaponTypeBonusEffect> FIELDS[] = {
			field::choice<&WeaponTypeBonusEffect::weapon_type, TYPE_NAMES>("weapon_type").saved_as_text(),
			field::text<&WeaponTypeBonusEffect::stat_displayed_name>("stat_displayed_name"),
			field::text<&WeaponTypeBonusEffect::stat_name>("stat_name"),
	};
	return FIELDS;
}

} // namespace game
