#pragma once

#include "game/effects/null_effect.h"

#include <string>

namespace game {

// Slows what the weapon hits by `value` percent per point of the player's
// `scaling_stat`, through the weapon's speed modifier. Inert in the
// effects dictionary.
class WeaponSlowOnHitEffect : public NullEffect {
	GAME_EFFECT(WeaponSlowOnHitEffect, NullEffect, "weapon_slow_on_hit")
public:
	std::string scaling_stat = "stat_engineering";

	// -(whole part of the player's full stat, 0 when negative) × `value`.
	int get_speed_percent_modifier(int player_index) const;

	// `value`; 1; the translated scaling stat; the size of the modifier now.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
