/*
 * Counts a player's weapons with a given id and turns the count into a stat bonus, which the text
 * arguments show as it stands at the time of the call.
 */
#include "game/effects/weapons/weapon_stack_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/singletons/run_data.h"
#include "game/items/run_entry.h"
#include "game/singletons/utils.h"

#include <algorithm>

namespace game {

int WeaponStackEffect::get_bonus(int player_index) const {
	const auto weapons = RunData::get().get_player_weapons(player_index);
	// Empty weapon entries are passed over; the id comparison is exact.
	const auto count = std::count_if(weapons.begin(), weapons.end(),
			[&](const auto& weapon) { return weapon && weapon->weapon_id == weapon_stacked_id; });
	// One copy is taken off as the weapon itself: three copies with `value` 5 give 10. With no
	// copy the product would be -5, so the result is held at 0.
	return static_cast<int>(std::max<std::int64_t>(0, value * (static_cast<std::int64_t>(count) - 1)));
}

std::vector<std::string> WeaponStackEffect::get_args(int player_index) const {
	return {
			Utils::whole_to_text(value),
			effect_helpers::tr_upper(stat_displayed_name),
			effect_helpers::tr_upper(weapon_stacked_name),
			Utils::whole_to_text(get_bonus(player_index)),
	};
}

std::span<const Field<WeaponStackEffect>> WeaponStackEffect::fields() {
	static constexpr Field<WeaponStackEffect> FIELDS[] = {
			field::text<&WeaponStackEffect::weapon_stacked_name>("weapon_stacked_name"),
			field::text<&WeaponStackEffect::weapon_stacked_id>("weapon_stacked_id"),
			field::text<&WeaponStackEffect::stat_displayed_name>("stat_displayed_name"),
			field::text<&WeaponStackEffect::stat_name>("stat_name"),
	};
	return FIELDS;
}

} // namespace game
