/*
 * Provides the text and the saved fields of a kill-count reward; value, the number of kills per
 * gain, comes from the base class.
 */
#include "game/effects/weapons/gain_stat_every_killed_enemies_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

namespace game {

std::vector<std::string> GainStatEveryKilledEnemiesEffect::get_args(int) const {
	// The reward comes before the kill count: 1, the stat name, 20 for one point every 20 kills.
	return {Utils::whole_to_text(stat_nb), effect_helpers::tr_upper(stat), Utils::whole_to_text(value)};
}

std::span<const Field<GainStatEveryKilledEnemiesEffect>> GainStatEveryKilledEnemiesEffect::fields() {
	static constexpr Field<GainStatEveryKilledEnemiesEffect> FIELDS[] = {
			field::text<&GainStatEveryKilledEnemiesEffect::stat>("stat"),
			field::whole<&GainStatEveryKilledEnemiesEffect::stat_nb>("stat_nb"),
	};
	return FIELDS;
}

} // namespace game
