/*
 * Computes a damage bonus that depends on the player's health and shows it beside the rule it
 * comes from. get_args calls get_bonus_damage, so the text follows the health at that moment.
 */
#include "game/effects/weapons/player_health_stat_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/run_data.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"

namespace game {

int PlayerHealthStatEffect::get_bonus_damage(int player_index) const {
	const RunData& run = RunData::get();
	// The step size and both health values go to the shared WeaponService rule, so the formula is
	// not repeated here.
	return WeaponService::apply_inverted_health_bonus(static_cast<int>(value), for_every_health_percent,
			run.get_player_current_health(player_index), run.get_player_max_health(player_index));
}

std::vector<std::string> PlayerHealthStatEffect::get_args(int player_index) const {
	return {
			Utils::whole_to_text(value),
			effect_helpers::tr_upper(key),
			Utils::whole_to_text(for_every_health_percent),
			Utils::whole_to_text(get_bonus_damage(player_index)),
	};
}

std::span<const Field<PlayerHealthStatEffect>> PlayerHealthStatEffect::fields() {
	static constexpr Field<PlayerHealthStatEffect> FIELDS[] = {
			field::whole<&PlayerHealthStatEffect::for_every_health_percent>("for_every_health_percent"),
	};
	return FIELDS;
}

} // namespace game
