/*
 * Adds one amount to the gain factors of several stats and subtracts it again on removal. Apply
 * remembers, per player, which stats and what amount it used, and unapply reverses that memory. If
 * nothing is remembered, unapply works from the current fields instead.
 */
#include "game/effects/items/stat_gains_modification_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/singletons/run_data.h"
#include "game/singletons/utils.h"

#include "engine/core/log.h"

#include <cstdlib>

namespace game {

engine::VariantList StatGainsModificationEffect::_keys() const {
	engine::VariantList keys;
	for (const std::string& stat : stats_modified) {
		keys.emplace_back(stat);
	}
	return keys;
}

// A stat without a gain key is logged and skipped while the others still change. A real gain stays
// real and any other is added to as an integer: 10 with an amount of -25 becomes -15.
void StatGainsModificationEffect::_add_to_gains(
		const engine::VariantList& keys, std::int64_t amount, int player_index) const {
	engine::VariantMap& effects = RunData::get().get_player_effects(player_index);
	for (const engine::Variant& stat : keys) {
		engine::Variant* gain = effects.find("gain_" + stat.as_string());
		if (!gain) {
			engine::log_warning("StatGainsModificationEffect: no gain key for '" + stat.as_string() + "'");
			continue;
		}
		*gain = gain->is_real() ? engine::Variant(gain->as_real() + static_cast<double>(amount))
								: engine::Variant(gain->as_int() + amount);
	}
}

void StatGainsModificationEffect::apply(int player_index) {
	if (player_index == RunData::DUMMY_PLAYER_INDEX) {
		return;
	}
	const engine::VariantList keys = _keys();
	_add_to_gains(keys, value, player_index);
	// Keeps the names and amount as they are now, so that later changes to the fields do not
	// affect the removal.
	_applied.push(player_index, {"", engine::Variant(keys), value});
}

void StatGainsModificationEffect::unapply(int player_index) {
	if (player_index == RunData::DUMMY_PLAYER_INDEX) {
		return;
	}
	// If `value` was 20 at apply and is 30 now, 20 is still what gets subtracted.
	if (std::optional<AppliedEntries::Applied> applied = _applied.pop(player_index)) {
		_add_to_gains(applied->entry.as_list(), -applied->amount, player_index);
	} else {
		_add_to_gains(_keys(), -value, player_index);
	}
}

std::vector<std::string> StatGainsModificationEffect::get_args(int) const {
	// The sign is dropped: a value of -50 shows as 50.
	return {effect_helpers::tr_upper(stat_displayed), Utils::whole_to_text(std::llabs(value))};
}

std::span<const Field<StatGainsModificationEffect>> StatGainsModificationEffect::fields() {
	static constexpr Field<StatGainsModificationEffect> FIELDS[] = {
			field::text<&StatGainsModificationEffect::stat_displayed>("stat_displayed"),
			field::texts<&StatGainsModificationEffect::stats_modified>("stats_modified"),
	};
	return FIELDS;
}

} // namespace game
