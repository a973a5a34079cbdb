#pragma once

#include "game/effects/items/turret_effect.h"

namespace game {

// The turret that copies its holder's best ranged weapon and grows a level
// at 30, 150 and 300 structure range. Its text starts with the stats of the
// copied weapon (from the weapon service) and ends its arguments with that
// weapon's name, or "-" without a ranged weapon.
class BuilderTurretEffect : public TurretEffect {
	ENGINE_OBJECT(BuilderTurretEffect, TurretEffect)
public:
	GAME_EFFECT_ID("builder_turret")

	static constexpr int MAX_LEVEL = 3;
	static constexpr int LEVEL_REQUIREMENTS[MAX_LEVEL] = {30, 150, 300};
	static constexpr int TOP_LEVEL_REQUIREMENT = 99'999'999;

	// 0 below 30 structure range, up to 3 from 300.
	static int get_level(double structure_range);
	// The structure range the next level needs: 30, 150 or 300, or
	// TOP_LEVEL_REQUIREMENT at the top level.
	static int get_next_level_requirement_for(double structure_range);
	// The same for a player's current "structure_range".
	static int get_next_level_requirement(int player_index);

	std::string get_text(int player_index, bool colored = true) override;
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
