#pragma once

#include "game/effects/null_effect.h"

namespace game {

// Marks a weapon that slows what stands in its zone; its text is its
// translated text key alone. Inert in the effects dictionary.
class SlowInZoneEffect : public NullEffect {
	ENGINE_OBJECT(SlowInZoneEffect, NullEffect)
public:
	GAME_EFFECT_ID("weapon_slow_in_zone")

	std::vector<std::string> get_args(int player_index) const override; // none
};

} // namespace game
