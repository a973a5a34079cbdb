#pragma once

#include "game/effects/null_effect.h"

namespace game {

// A consumable's healing: acts once when picked up by asking the run state to
// heal the player (at once, or over "consumable_heal_over_time" seconds);
// never written into the effects dictionary. `value` is the health healed.
class ConsumableHealingEffect : public NullEffect {
	ENGINE_OBJECT(ConsumableHealingEffect, NullEffect)
public:
	// An identifier of its own so a saved one comes back as a healing effect.
	GAME_EFFECT_ID("consumable_healing")

	void apply(int player_index) override;
};

} // namespace game
