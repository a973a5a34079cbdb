/*
 * Turns each player's "stat_links" into plain stat amounts. A rebuild wipes the player's stats and
 * refresh flags, then walks the links: RunData answers how much of the source there is and when it
 * changes, the flag for that kind of change is raised, and the computed amount goes through
 * add_stat. Since nothing is carried over from the previous pass, repeating a rebuild does not
 * pile amounts up.
 */
#include "game/singletons/linked_stats.h"

#include "game/singletons/player_run_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/log.h"

#include <cmath>

namespace game {

LinkedStats& LinkedStats::get() { return Services::get().linked_stats(); }

void LinkedStats::reset() {
	const int count = RunData::get().get_player_count();
	for (int i = 0; i < count && i < SLOTS; ++i) {
		reset_player(i);
	}
}

void LinkedStats::reset_player(int player_index) {
	if (!_is_slot(player_index)) {
		return;
	}
	const auto slot = static_cast<std::size_t>(player_index);
	player_stats[slot] = PlayerRunData::init_stats(true);
	update_for_player_every_half_sec[slot] = false;
	update_for_player_on_gold_change[slot] = false;
	update_for_player_on_enemy_change[slot] = false;
	update_for_player_on_neutral_change[slot] = false;

	const RunData& run = RunData::get();
	// A slot without a player stays in its cleared state, since there are no effects to read for
	// it.
	if (player_index >= run.get_player_count()) {
		return;
	}
	const engine::Variant& links = run.get_player_effect("stat_links", player_index);
	if (!links.is_list()) {
		return;
	}
	// The loop walks its own copy, and the names taken from a link below refer into that copy.
	const engine::VariantList snapshot = links.as_list();
	for (const engine::Variant& link : snapshot) {
		if (!link.is_list() || link.as_list().size() < 5) {
			engine::log_warning("LinkedStats: a stat link is not a list of five, skipped");
			continue;
		}
		const engine::VariantList& parts = link.as_list();
		const std::string& stat = parts[0].as_string();
		const std::int64_t per_step = parts[1].as_int();
		const std::string& source_name = parts[2].as_string();
		const std::int64_t step = parts[3].as_int();
		const bool perm_only = parts[4].as_bool();
		// The step is the divisor below, and an integer division by 0 is undefined.
		if (step == 0) {
			engine::log_warning("LinkedStats: stat link on '" + source_name + "' with a step of 0, skipped");
			continue;
		}
		const std::optional<RunData::LinkSource> source = run.get_link_source(source_name, perm_only, player_index);
		if (!source) {
			continue;
		}
		// Raised even if the amount is 0 now, so that a later change of the source still leads to
		// a rebuild.
		switch (source->refresh) {
		case RunData::LinkRefresh::EVERY_HALF_SEC:
			update_for_player_every_half_sec[slot] = true;
			break;
		case RunData::LinkRefresh::ON_GOLD_CHANGE:
			update_for_player_on_gold_change[slot] = true;
			break;
		case RunData::LinkRefresh::ON_ENEMY_CHANGE:
			update_for_player_on_enemy_change[slot] = true;
			break;
		case RunData::LinkRefresh::ON_NEUTRAL_CHANGE:
			update_for_player_on_neutral_change[slot] = true;
			break;
		case RunData::LinkRefresh::NONE:
			break;
		}
		std::int64_t amount = 0;
		if (source->whole) {
			// Complete steps only: 5 structures at 2 per 3 give 2.
			amount = per_step * (static_cast<std::int64_t>(source->amount) / step);
		} else {
			// Partial steps count here: 3 per 10 with an amount of 25 gives 7.5, floored to 7,
			// where complete steps would give 6. A negative result goes down too, -7.5 to -8.
			amount = static_cast<std::int64_t>(
					std::floor(static_cast<double>(per_step) * source->amount / static_cast<double>(step)));
		}
		add_stat(stat, static_cast<int>(amount), player_index);
	}
}

} // namespace game
