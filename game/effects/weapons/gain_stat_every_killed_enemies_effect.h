#pragma once

#include "game/effects/null_effect.h"

#include <string>

namespace game {

// Each time the enemies this weapon (or builder turret) killed in the wave
// reach a multiple of `value`, its player gains `stat_nb` of `stat`
// permanently. Inert in the effects dictionary; combat counts the kills.
class GainStatEveryKilledEnemiesEffect : public NullEffect {
	GAME_EFFECT(GainStatEveryKilledEnemiesEffect, NullEffect, "weapon_gain_stat_every_killed_enemies")
public:
	std::string stat;
	int stat_nb = 1;

	// `stat_nb`; the translated stat; `value`.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
