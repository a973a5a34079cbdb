#pragma once

#include "game/singletons/temp_stats.h"

#include <array>

namespace game {

// The per-player layer of stats that grow with something else ("1 damage
// for every 10 materials"): the player's "stat_links", each [stat to change,
// amount per step, source, step size, permanent only]. Recomputed from
// scratch for a player whenever what they depend on may have changed;
// whole-number sources count complete steps only. Its dirty flags are never
// cleared: a player with links is reported at every stats update. The
// refresh flags tell the wave scene when to recompute a player. A global service.
class LinkedStats final : public TempStats {
public:
	static LinkedStats& get();

	std::array<bool, SLOTS> update_for_player_every_half_sec{};
	std::array<bool, SLOTS> update_for_player_on_gold_change{};
	std::array<bool, SLOTS> update_for_player_on_enemy_change{};
	std::array<bool, SLOTS> update_for_player_on_neutral_change{};

	// Recomputes the players below the player count (not every slot).
	void reset() override;
	// Recomputes the player's linked stats from its stat links. Links whose
	// source is unknown are skipped; a link's amount is added even when 0
	// (which marks the player dirty).
	void reset_player(int player_index) override;
};

} // namespace game
