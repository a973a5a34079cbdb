/*
 * Overwrites a stat's cap and later undoes that, even when caps are removed out of order. Each
 * apply hands the value it replaces to the player's ledger. Unapply then learns from the ledger
 * whether this effect was the latest, an earlier one or unknown, which decides between restoring,
 * leaving and lifting the cap.
 */
#include "game/effects/items/stat_cap_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/effect_ledger.h"
#include "game/singletons/run_data.h"
#include "game/singletons/utils.h"

#include "engine/core/log.h"

#include <cmath>

namespace game {

void StatCapEffect::apply(int player_index) {
	if (key.empty() || player_index == RunData::DUMMY_PLAYER_INDEX) {
		return;
	}
	RunData& run = RunData::get();
	engine::Variant* slot = run.get_player_effects(player_index).find(key);
	if (!slot) {
		engine::log_warning("StatCapEffect: no key '" + key + "' to cap");
		return;
	}
	// The stat is read once, here, so the cap keeps this number even if the stat changes later.
	const engine::Variant cap = set_cap_to_current_stat.empty()
			? engine::Variant(value)
			: engine::Variant(Utils::get().get_stat(set_cap_to_current_stat, player_index));
	base_value = *slot;
	// This comes before the slot is overwritten, while it still holds the value being replaced.
	run.get_player_effect_ledger(player_index).push_replacement(key, *this, *slot);
	*slot = cap;
}

void StatCapEffect::unapply(int player_index) {
	if (key.empty() || player_index == RunData::DUMMY_PLAYER_INDEX) {
		return;
	}
	RunData& run = RunData::get();
	engine::Variant* slot = run.get_player_effects(player_index).find(key);
	if (!slot) {
		return;
	}
	EffectLedger& ledger = run.get_player_effect_ledger(player_index);
	engine::Variant restored;
	bool known = false;
	// Say cap A sets 50, then cap B sets 30. Removing B hands back 50 with A still counted, so 50
	// is written; removing A first leaves B's 30 in place.
	const bool was_latest = ledger.pop_replacement(key, *this, restored, known);
	if (known && !was_latest) {
		return; // a later cap is still in force
	}
	// When no replacement is left, or the ledger does not know this effect, the slot gets
	// LARGE_NUMBER and not the recorded value.
	if (known && ledger.replacement_count(key) > 0) {
		*slot = restored; // the earlier cap still applied
		return;
	}
	*slot = Utils::LARGE_NUMBER;
}

std::vector<std::string> StatCapEffect::get_args(int player_index) const {
	const double current = RunData::get().get_player_effect(key, player_index).as_real();
	// A value of LARGE_NUMBER or more counts as no cap in force.
	if (current < static_cast<double>(Utils::LARGE_NUMBER)) {
		return {Utils::whole_to_text(static_cast<std::int64_t>(std::trunc(current)))};
	}
	if (!set_cap_to_current_stat.empty()) {
		const double stat = Utils::get().get_stat(set_cap_to_current_stat, player_index);
		return {Utils::whole_to_text(static_cast<std::int64_t>(std::trunc(stat)))};
	}
	return {Utils::whole_to_text(value)};
}

std::span<const Field<StatCapEffect>> StatCapEffect::fields() {
	static constexpr Field<StatCapEffect> FIELDS[] = {
			field::text<&StatCapEffect::set_cap_to_current_stat>("set_cap_to_current_stat"),
	};
	return FIELDS;
}

} // namespace game
