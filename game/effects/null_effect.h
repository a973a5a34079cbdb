#pragma once

#include "game/effects/effect.h"

namespace game {

// The inert effect: changes nothing in the effects dictionary and keeps the
// text and record of Effect. Its subclasses mark weapons, structures and
// consumables for the code that reads the holder's own list of effects.
class NullEffect : public Effect {
	ENGINE_OBJECT(NullEffect, Effect)
public:
	GAME_EFFECT_ID("weapon_null")

	void apply(int player_index) override;
	void unapply(int player_index) override;
};

} // namespace game
