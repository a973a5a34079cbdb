#pragma once

#include "game/effects/null_effect.h"

namespace game {

// An inert weapon effect with a second number, for keyed abilities such as
// "bonus_damage_against_targets_above_hp" (`value` more damage from
// `value2` percent health) or "break_on_hit". Read from the weapon's effects.
class NullDoubleValueEffect : public NullEffect {
	GAME_EFFECT(NullDoubleValueEffect, NullEffect, "null_double_value")
public:
	double value2 = 0.0;

	// `value`; the translated key; `value2`.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
