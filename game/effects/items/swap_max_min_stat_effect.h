#pragma once

#include "game/effects/effect.h"

#include <string>
#include <vector>

namespace game {

// Exchanges a player's largest and smallest primary stats once, when
// applied: each one's full value becomes the other's former full value,
// by changing only the permanent values. Removing it keeps the swap.
class SwapMaxMinStatEffect : public Effect {
	GAME_EFFECT(SwapMaxMinStatEffect, Effect, "swap_max_min_stat")
public:
	std::vector<std::string> stats_swapped; // run-time: the two keys, smaller first

	void apply(int player_index) override;
	void unapply(int player_index) override;
	// The translated larger and then smaller key.
	std::vector<std::string> get_args(int player_index) const override;

	// The smallest and largest primary stats above 0 (ties keep the earlier
	// key), smaller first; both "stat_max_hp" when none is above 0.
	std::vector<std::string> _find_min_max_stat_keys(int player_index) const;
};

} // namespace game
