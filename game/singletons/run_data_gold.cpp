// RunData: experience, levels, gold, the shared bonus materials and the shop currency.

#include "game/singletons/run_data.h"

#include "game/effects/effect.h"
#include "game/effects/items/effect_with_sub_effects.h"
#include "game/items/challenge_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/linked_stats.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/app_hooks.h"

#include <algorithm>
#include <cmath>

namespace game {

// Experience may cover several levels at once, and each one is paid for separately. From level 0
// with 45 experience and no modifiers, 16 goes to level 1 and 25 to level 2, leaving 4, below the
// 36 needed next.
void RunData::add_xp(int value, int player_index) {
	PlayerRunData* record = _player(player_index);
	if (!record || value <= 0) {
		return;
	}
	// A large negative experience gain stops gains; it never takes experience away.
	const double factor = std::max(0.0, 1.0 + services().utils().get_stat("xp_gain", player_index) / 100.0);
	record->current_xp += value * factor;
	double needed = get_next_level_xp_needed(player_index);
	xp_added.emit(record->current_xp, needed, player_index);
	// The record is looked up again after each signal, because a handler may change the player
	// list and leave the old pointer dangling.
	while ((record = _player(player_index)) && record->current_xp >= needed) {
		level_up(player_index);
		if (!(record = _player(player_index))) {
			return;
		}
		xp_added.emit(record->current_xp, needed, player_index);
		if (needed <= 0.0) {
			break; // a requirement of nothing would level up forever
		}
		needed = get_next_level_xp_needed(player_index);
	}
}

// The requirement is for the level after the current one: level 0 needs (3 + 1) squared = 16, or
// 24 with a modifier of 50.
double RunData::get_next_level_xp_needed(int player_index) const {
	const double modifier = get_player_effect("next_level_xp_needed", player_index).as_real();
	return get_xp_needed(get_player_level(player_index) + 1) * (1.0 + modifier / 100.0);
}

void RunData::level_up(int player_index) {
	PlayerRunData* record = _player(player_index);
	if (!record) {
		return;
	}
	// The requirement depends on the current level, so it must be subtracted before the level is
	// raised. A direct call with too little experience leaves 0, not a debt.
	record->current_xp = std::max(0.0, record->current_xp - get_next_level_xp_needed(player_index));
	record->current_level += 1;
	// Copied before the signal, so the challenge checks below don't touch a record that a handler
	// may have replaced.
	const int level = record->current_level;
	levelled_up.emit(player_index);

	_try_complete_challenge("chal_student", level);
	if (const auto challenge = services().catalogue().find_challenge("chal_fast_learner")) {
		// The first additional argument is a wave limit: the level must be reached while the
		// current wave is still below it.
		if (level >= challenge->value && !challenge->additional_args.empty() &&
				current_wave < challenge->additional_args.front().as_real()) {
			services().app_hooks().complete_challenge(challenge->my_id);
		}
	}
}

void RunData::add_gold(int value, int player_index) {
	PlayerRunData* record = _player(player_index);
	if (!record || value == 0) {
		return;
	}
	record->gold += value;
	// The challenge check at the end uses this total, even if a handler spends gold in the
	// meantime.
	const int gold = record->gold;
	gold_changed.emit(gold, player_index);
	LinkedStats& linked = services().linked_stats();
	// The new total is already stored here, so a reset that reads gold sees the current amount.
	if (linked.update_for_player_on_gold_change[static_cast<std::size_t>(player_index)]) {
		linked.reset_player(player_index);
	}
	_try_complete_challenge("chal_hoarder", gold);
}

void RunData::remove_gold(int value, int player_index) {
	PlayerRunData* record = _player(player_index);
	if (!record) {
		return;
	}
	// A shortfall is dropped: removing 8 from 5 leaves 0. Unlike add_gold, a value of 0 still
	// emits the signal.
	record->gold = std::max(0, record->gold - value);
	gold_changed.emit(record->gold, player_index);
	LinkedStats& linked = services().linked_stats();
	if (linked.update_for_player_on_gold_change[static_cast<std::size_t>(player_index)]) {
		linked.reset_player(player_index);
	}
}

// Only the multiplier is returned and no gold is added here. The tracked value grows by `value`,
// the extra part of a doubled pick-up.
int RunData::apply_common_gold_pickup_effects(int value, int player_index) {
	const double chance = services().utils().get_stat("chance_double_gold", player_index) / 100.0;
	if (Utils::get_chance_success(chance)) {
		add_tracked_value(player_index, "item_metal_detector", value);
		return 2;
	}
	return 1;
}

void RunData::add_bonus_gold(int value) {
	const long long before = total_bonus_gold;
	const long long after = before + value;
	total_bonus_gold = static_cast<int>(after);
	// At least 1, so the shares below never divide by zero.
	const long long players = std::max(1, get_player_count());

	bool any_conversion = false;
	int last_per_conversion = 0;
	int last_stats_per_conversion = 0;
	for (int i = 0; i < get_player_count(); ++i) {
		const engine::Variant& list = get_player_effect("convert_bonus_gold", i);
		if (!list.is_list()) {
			continue;
		}
		// A copy, so that sub-effects applied below can change the player's effects without
		// disturbing this loop.
		const engine::VariantList conversions = list.as_list();
		for (const engine::Variant& entry : conversions) {
			const auto* conversion = entry.as<EffectWithSubEffects>();
			if (!conversion) {
				continue;
			}
			any_conversion = true;
			const long long per_conversion = conversion->value;
			int stats_per_conversion = 0;
			for (const auto& sub_effect : conversion->sub_effects) {
				stats_per_conversion += sub_effect ? static_cast<int>(sub_effect->value) : 0;
			}
			last_per_conversion = static_cast<int>(per_conversion);
			last_stats_per_conversion = stats_per_conversion;
			if (per_conversion <= 0) {
				continue; // malformed content: no chunk to count
			}
			// No remainder is stored: chunks already converted are derived from the running total.
			// With 2 players and 10 per conversion, going from 30 to 60 moves the share from 15 to
			// 30; one chunk was made before, so 20 remain and two conversions follow.
			const long long made_before = (before / players) / per_conversion;
			long long to_convert = (after / players) - made_before * per_conversion;
			const auto sub_effects = conversion->sub_effects;
			while (to_convert >= per_conversion) {
				to_convert -= per_conversion;
				for (const auto& sub_effect : sub_effects) {
					if (sub_effect) {
						sub_effect->apply(i);
					}
				}
				add_tracked_value(i, "character_builder", stats_per_conversion, 1);
			}
		}
	}
	// Emitted on every call. With several conversions the last one found supplies both figures;
	// with none they are 0.
	bonus_gold_converted.emit(total_bonus_gold, last_per_conversion, last_stats_per_conversion);
	// One player's conversion is enough to keep the shared pool from growing for everybody.
	if (!any_conversion) {
		set_bonus_gold(bonus_gold + value);
	}
}

// Leaves `total_bonus_gold` alone, so spending from the pool doesn't shift the conversion count.
void RunData::remove_bonus_gold(int value) { set_bonus_gold(bonus_gold - value); }

void RunData::set_bonus_gold(int value) {
	bonus_gold = std::max(0, value);
	bonus_gold_changed.emit(bonus_gold);
}

int RunData::get_player_currency(int player_index) const {
	if (get_player_effect("hp_shop", player_index).as_real() != 0.0) {
		return static_cast<int>(Utils::whole_part(get_stat("stat_max_hp", player_index)));
	}
	return get_player_gold(player_index);
}

void RunData::remove_currency(int value, int player_index) {
	if (get_player_effect("hp_shop", player_index).as_real() == 0.0) {
		remove_gold(value, player_index);
		return;
	}
	PlayerRunData* record = _player(player_index);
	if (!record) {
		return;
	}
	const double gain = get_stat_gain("stat_max_hp", player_index);
	// With a factor of 1 the price equals the permanent loss, and a factor of 0 or less can't be
	// divided by.
	if (gain == 1.0 || gain <= 0.0) {
		remove_stat("stat_max_hp", value, player_index);
		return;
	}
	// The currency shown is the whole part of the permanent value times the
	// gain factor, and the permanent value stays a whole number: it drops to
	// the largest whole value whose currency is at most what is left after
	// paying, so at least `value` is paid and as little more as can be.
	engine::Variant& stat = record->effects["stat_max_hp"];
	const double current = stat.as_real();
	const double left = static_cast<double>(Utils::whole_part(current * gain)) - value;
	auto shown = [gain](double permanent) { return static_cast<double>(Utils::whole_part(permanent * gain)); };
	double paid = std::floor(left / gain);
	// The division can land too low, since the shown value drops fractions. With permanent 10,
	// factor 0.5 and price 2, `left` is 3 and the estimate 6, but 7 also shows 3, so 7 is kept.
	while (paid + 1.0 <= current && shown(paid + 1.0) <= left) {
		paid += 1.0;
	}
	while (shown(paid) > left) {
		paid -= 1.0;
	}
	// Capped at the current value, so paying never raises the stat.
	stat = engine::Variant(static_cast<std::int64_t>(std::min(paid, std::floor(current))));
	// The dictionary was written directly, so the signal and the dirty mark are set here. The
	// signal carries the price, not the drop in the permanent value.
	stat_removed.emit("stat_max_hp", value, 0.0, player_index);
	_are_player_stats_dirty[static_cast<std::size_t>(player_index)] = true;
}

} // namespace game
