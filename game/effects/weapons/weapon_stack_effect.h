#pragma once

#include "game/effects/null_effect.h"

#include <string>

namespace game {

// The weapon's stat `stat_name` grows by `value` for every other weapon of
// its player whose weapon id is `weapon_stacked_id`. Inert in the effects
// dictionary; the weapon stat computation applies it.
class WeaponStackEffect : public NullEffect {
	GAME_EFFECT(WeaponStackEffect, NullEffect, "weapon_stack")
public:
	std::string weapon_stacked_name;
	std::string weapon_stacked_id;
	std::string stat_displayed_name = "stat_damage";
	std::string stat_name = "damage";

	// `value` × (the player's weapons with `weapon_stacked_id` − 1), at least 0.
	int get_bonus(int player_index) const;

	// `value`; the translated shown stat; the translated weapon name; the bonus now.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
