/*
 * Turns a player stat into a negative speed percentage and shows its size in the text arguments.
 */
#include "game/effects/weapons/weapon_slow_on_hit_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/singletons/utils.h"

#include <algorithm>
#include <cstdlib>

namespace game {

int WeaponSlowOnHitEffect::get_speed_percent_modifier(int player_index) const {
	// Clamped at 0 so that a negative stat cannot flip the sign and turn the slow into a speed-up.
	const double stat = std::max(0.0, Utils::get().get_stat(scaling_stat, player_index));
	// The fraction is dropped before multiplying: a stat of 12.7 with `value` 2 gives -24, not
	// -25.
	return -static_cast<int>(Utils::whole_part(stat) * value);
}

std::vector<std::string> WeaponSlowOnHitEffect::get_args(int player_index) const {
	return {
			Utils::whole_to_text(value),
			"1",
			effect_helpers::tr_upper(scaling_stat),
			Utils::whole_to_text(std::abs(get_speed_percent_modifier(player_index))),
	};
}

std::span<const Field<WeaponSlowOnHitEffect>> WeaponSlowOnHitEffect::fields() {
	static constexpr Field<WeaponSlowOnHitEffect> FIELDS[] = {
			field::text<&WeaponSlowOnHitEffect::scaling_stat>("scaling_stat"),
	};
	return FIELDS;
}

} // namespace game
