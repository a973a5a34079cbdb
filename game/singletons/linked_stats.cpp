#include "game/singletons/linked_stats.h"

#include "game/singletons/player_run_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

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
}

} // namespace game
