#pragma once

#include "game/effects/items/structure_effect.h"

#include <string>

namespace game {

// A structure that shoots (or, with `is_spawning`, makes something at each
// shot, such as a fruit). Counts as a turret for the turret limit unless it
// is the garden or the wandering bot (see EntityService).
class TurretEffect : public StructureEffect {
	GAME_EFFECT(TurretEffect, StructureEffect, "turret")
public:
	double shooting_animation_speed = 1.0;
	bool is_burning = false;  // the text shows the burn instead of the hit damage
	bool is_spawning = false; // the text shows only the shot interval
	std::string tracking_key; // where the turret's damage is tracked

	// Spawning: the shot interval in seconds. Burning: duration, damage,
	// scaling icons, key. Otherwise: damage, scaling icons, projectiles, bounces, key.
	std::vector<std::string> get_args(int player_index) const override;

protected:
	void _add_custom_args() override; // a burning turret's duration is shown uncoloured
};

} // namespace game
