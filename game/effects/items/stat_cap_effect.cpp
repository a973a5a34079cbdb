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
	const engine::Variant cap = set_cap_to_current_stat.empty()
			? engine::Variant(value)
			: engine::Variant(Utils::get().get_stat(set_cap_to_current_stat, player_index));
	base_value = *slot;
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
	const bool was_latest = ledger.pop_replacement(key, *this, restored, known);
	if (known && !was_latest) {
		return; // a later cap is still in force
	}
	if (known && ledger.replacement_count(key) > 0) {
		*slot = restored; // the earlier cap still applied
		return;
	}
	*slot = Utils::LARGE_NUMBER;
}

std::vector<std::string> StatCapEffect::get_args(int player_index) const {
	const double current = RunData::get().get_player_effect(key, player_index).as_real();
	if (current < static_cast<double>(Utils::LARGE_NUMBER)) {
		return {Utils::whole_to_text(static_cast<std::int64_t>(std::trunc(current)))};
	}
	if (!set_cap_to_current_stat.empty()) {
		const double stat = Utils::get().get_stat(set_cap_to_current_stat, player_index);
		return {Utils::whole_to_text(static_cast<std::int64_t>(std::trunc(stat)))};
	}
	return {Utils::whole_to_text(value)};
}

engine::VariantMap StatCapEffect::serialize() const {
	engine::VariantMap record = Effect::serialize();
	record.set("set_cap_to_current_stat", set_cap_to_current_stat);
	return record;
}

void StatCapEffect::deserialize_and_merge(const engine::VariantMap& record) {
	Effect::deserialize_and_merge(record);
	effect_helpers::read_text(record, "set_cap_to_current_stat", set_cap_to_current_stat);
}

void StatCapEffect::_copy_content_from(const Effect& from) {
	Effect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const StatCapEffect*>(&from)) {
		set_cap_to_current_stat = other->set_cap_to_current_stat;
	}
}

} // namespace game
