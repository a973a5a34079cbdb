#pragma once

#include "game/effects/null_effect.h"

#include <memory>

namespace game {

class BurningData;

// Gives the weapon or structure that carries it a burn of its own, read by
// the weapon stat computation. Inert in the effects dictionary. An
// engineering burn is a structure's and scales with engineering.
class BurningEffect : public NullEffect {
	GAME_EFFECT(BurningEffect, NullEffect, "weapon_burning")
public:
	std::shared_ptr<BurningData> burning_data;

	// The burn's duration and damage for this player and the icon of its scaling stat.
	std::vector<std::string> get_args(int player_index) const override;

protected:
	void _add_custom_args() override; // the duration is shown uncoloured
};

} // namespace game
