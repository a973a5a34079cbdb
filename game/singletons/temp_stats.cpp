/*
 * Keeps one stat table per player slot and changes it by signed whole amounts. Writes and reads
 * both skip an index outside the slots, and an amount is added only to a key already present, so a
 * reset has to fill the tables first.
 */
#include "game/singletons/temp_stats.h"

#include "game/singletons/player_run_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/log.h"

#include <string>

namespace game {

TempStats& TempStats::get() { return Services::get().temp_stats(); }

void TempStats::reset() {
	for (int i = 0; i < SLOTS; ++i) {
		reset_player(i);
	}
}

void TempStats::reset_player(int player_index) {
	if (_is_slot(player_index)) {
		player_stats[static_cast<std::size_t>(player_index)] = PlayerRunData::init_stats(true);
	}
}

void TempStats::add_stat(std::string_view stat_name, int value, int player_index) {
	if (!_is_slot(player_index)) {
		return;
	}
	const auto slot = static_cast<std::size_t>(player_index);
	engine::VariantMap& table = player_stats[slot];
	engine::Variant* stat = table.find(stat_name);
	if (!stat) {
		engine::log_warning("TempStats: no stat '" + std::string(stat_name) + "' in the table");
		return;
	}
	*stat = stat->as_int() + value;
	// Set even when the value is 0; the early returns above leave it as it was.
	are_player_stats_dirty[slot] = true;
}

void TempStats::remove_stat(std::string_view stat_name, int value, int player_index) {
	add_stat(stat_name, -value, player_index);
}

double TempStats::get_stat(std::string_view stat_name, int player_index) const {
	if (!_is_slot(player_index)) {
		return 0.0;
	}
	const engine::Variant* stat = player_stats[static_cast<std::size_t>(player_index)].find(stat_name);
	if (!stat) {
		return 0.0;
	}
	// The gain is applied on reading, so the table keeps raw sums.
	return stat->as_real() * RunData::get().get_stat_gain(stat_name, player_index);
}

} // namespace game
