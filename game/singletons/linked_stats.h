#pragma once

#include "game/singletons/temp_stats.h"

#include <array>

namespace game {

// The per-player layer of stats that grow with something else ("1 damage
// for every 10 materials"), recomputed from scratch for a player whenever
// what they depend on may have changed. Its dirty flags are never cleared:
// a player with links is reported at every stats update. A global service.
//
// The recomputation from the player's stat links is not built yet: a reset
// leaves every linked stat at 0 and the refresh flags off.
class LinkedStats final : public TempStats {
public:
	static LinkedStats& get();

	std::array<bool, SLOTS> update_for_player_every_half_sec{};
	std::array<bool, SLOTS> update_for_player_on_gold_change{};
	std::array<bool, SLOTS> update_for_player_on_enemy_change{};
	std::array<bool, SLOTS> update_for_player_on_neutral_change{};

	// Recomputes the players below the player count (not every slot).
	void reset() override;
	void reset_player(int player_index) override;
};

} // namespace game
