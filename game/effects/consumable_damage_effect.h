#pragma once

#include "game/effects/null_effect.h"

namespace game {

// A harmful consumable: acts once when picked up by asking the run state to
// hurt the player, undodgeable and through no armour. `value` is the damage;
// the player's consumable healing bonus makes it hurt more.
class ConsumableDamageEffect : public NullEffect {
	ENGINE_OBJECT(ConsumableDamageEffect, NullEffect)
public:
	// An identifier of its own so a saved one comes back as a damage effect.
	GAME_EFFECT_ID("consumable_damage")

	void apply(int player_index) override;
};

} // namespace game
