#pragma once

#include "game/effects/applied_entries.h"
#include "game/effects/effect.h"

#include <string>
#include <vector>

namespace game {

// Changes the gain factors of several stats: adds `value` to
// "gain_<stat>" of each stat of `stats_modified` (a factor of
// 1 + gain / 100 scales every value of that stat when read).
class StatGainsModificationEffect : public Effect {
	GAME_EFFECT(StatGainsModificationEffect, Effect, "stat_gains_modifications")
public:
	std::string stat_displayed;
	std::vector<std::string> stats_modified;

	void apply(int player_index) override;
	void unapply(int player_index) override;
	// The translated `stat_displayed`; the absolute value.
	std::vector<std::string> get_args(int player_index) const override;

private:
	engine::VariantList _keys() const;
	void _add_to_gains(const engine::VariantList& keys, std::int64_t amount, int player_index) const;
	AppliedEntries _applied;
};

} // namespace game
