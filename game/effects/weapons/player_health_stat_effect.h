#pragma once

#include "game/effects/null_effect.h"

namespace game {

// With key "stat_damage": each hit of the weapon deals `value` more damage
// for every `for_every_health_percent` percent of health its player misses.
// Inert in the effects dictionary.
class PlayerHealthStatEffect : public NullEffect {
	GAME_EFFECT(PlayerHealthStatEffect, NullEffect, "weapon_player_health_stat")
public:
	int for_every_health_percent = 1;

	// The bonus at the player's health now (0 at full health or no maximum).
	int get_bonus_damage(int player_index) const;

	// `value`; the translated key; `for_every_health_percent`; the bonus now.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
