#pragma once

#include "game/effects/items/charm_effect.h"

namespace game {

// A weapon's own charm on hit: its fields and text are those of CharmEffect,
// but it stays in the weapon's list of effects (custom key "charm_on_hit"),
// where the hit reads it, and changes nothing in the effects dictionary.
class NullCharmEffect : public CharmEffect {
	ENGINE_OBJECT(NullCharmEffect, CharmEffect)
public:
	GAME_EFFECT_ID("null_charm")

	void apply(int player_index) override;
	void unapply(int player_index) override;
};

} // namespace game
