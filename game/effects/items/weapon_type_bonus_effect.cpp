/*
 * Names the list for melee or ranged bonuses and maps the weapon type to its saved name.
 */
#include "game/effects/items/weapon_type_bonus_effect.h"

#include "game/effects/record_values.h"

namespace game {

namespace {
constexpr std::string_view LIST_KEY = "weapon_type_bonus";
}

std::string WeaponTypeBonusEffect::_list_key() const { return std::string(LIST_KEY); }

namespace {
// These names are the saved form of the type, while the filed bonus entry carries the enum's
// number, so renaming one affects records and not the entries.
constexpr EnumName<WeaponTypeBonusEffect::Type> TYPE_NAMES[] = {
		{WeaponTypeBonusEffect::MELEE, "melee"},
		{WeaponTypeBonusEffect::RANGED, "ranged"},
};
} // namespace

std::span<const Field<WeaponTypeBonusEffect>> WeaponTypeBonusEffect::fields() {
	static constexpr Field<WeaponTypeBonusEffect> FIELDS[] = {
			field::choice<&WeaponTypeBonusEffect::weapon_type, TYPE_NAMES>("weapon_type").saved_as_text(),
	};
	return FIELDS;
}

} // namespace game
