#pragma once

#include "game/effects/effect.h"

#include <string>

namespace game {

// Caps a stat ("hp_cap", "speed_cap", "crit_chance_cap"...): sets `key` to
// `value`, or to the player's current full value of the stat named by
// `set_cap_to_current_stat`. Several caps on one key stack like
// replacements: removing one leaves the latest cap still applied in force,
// and the key is back at 99,999,999 (no cap) once none is left.
class StatCapEffect : public Effect {
	GAME_EFFECT(StatCapEffect, Effect, "stat_cap")
public:
	std::string set_cap_to_current_stat;

	void apply(int player_index) override;
	void unapply(int player_index) override;
	// The cap in force when there is one, otherwise the cap `apply` would set.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
