/*
 * Builds the entry and the text of a timed stat gain; filing and counting are left to
 * EntryListEffect, which gets the entry from _entry. The argument order in get_args and the index
 * in _add_custom_args must stay in step.
 */
#include "game/effects/items/temp_stats_per_interval_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

namespace game {

engine::VariantList TempStatsPerIntervalEffect::_entry() const { return {key, value, interval, reset_on_hit}; }

std::string TempStatsPerIntervalEffect::get_text(int player_index, bool colored) {
	// The key must change before the base call, which builds the text.
	if (interval == 1) {
		text_key = std::string(SINGULAR_TEXT_KEY);
	}
	return Effect::get_text(player_index, colored);
}

std::vector<std::string> TempStatsPerIntervalEffect::get_args(int) const {
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(key), Utils::whole_to_text(interval)};
}

void TempStatsPerIntervalEffect::_add_custom_args() {
	CustomArg rule;
	// Index 2 is the interval in get_args, after the amount and the stat name.
	rule.arg_index = 2;
	rule.arg_sign = Sign::NEUTRAL;
	custom_args.push_back(rule);
}

std::span<const Field<TempStatsPerIntervalEffect>> TempStatsPerIntervalEffect::fields() {
	static constexpr Field<TempStatsPerIntervalEffect> FIELDS[] = {
			field::whole<&TempStatsPerIntervalEffect::interval>("interval").saved_as_text(),
			field::flag<&TempStatsPerIntervalEffect::reset_on_hit>("reset_on_hit"),
	};
	return FIELDS;
}

} // namespace game
