/*
 * Supplies the entry that the base class files, and computes the damage shown in the text. The
 * entry holds the raw percentage, while the text is worked out from the player's current stat on
 * each call.
 */
#include "game/effects/items/chance_stat_damage_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"

#include <cmath>

namespace game {

engine::VariantList ChanceStatDamageEffect::_entry() const { return {key, value, chance, tracking_text}; }

std::vector<std::string> ChanceStatDamageEffect::get_args(int player_index) const {
	// Without a stat there is nothing to scale, so `value` is shown as it stands; the empty third
	// argument keeps the count at three.
	if (key.empty()) {
		return {Utils::whole_to_text(chance), Utils::whole_to_text(value), ""};
	}
	const Utils& utils = Utils::get();
	const double factor = static_cast<double>(value) / 100.0;
	// The fraction is cut off before the damage bonus is applied: 25 percent of a stat of 30 is
	// 7.5, so apply_damage_bonus receives 7.
	const int base = static_cast<int>(std::trunc(factor * utils.get_stat(key, player_index)));
	const int damage = WeaponService::get().apply_damage_bonus(base, player_index);
	return {Utils::whole_to_text(chance), Utils::whole_to_text(damage), utils.get_scaling_stat_icon_text(key, factor, false)};
}

std::span<const Field<ChanceStatDamageEffect>> ChanceStatDamageEffect::fields() {
	static constexpr Field<ChanceStatDamageEffect> FIELDS[] = {
			field::whole<&ChanceStatDamageEffect::chance>("chance").saved_as_text(),
			field::text<&ChanceStatDamageEffect::tracking_text>("tracking_text"),
	};
	return FIELDS;
}

} // namespace game
