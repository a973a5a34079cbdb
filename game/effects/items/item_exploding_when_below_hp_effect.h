#pragma once

#include "game/effects/items/item_exploding_effect.h"

namespace game {

// An item explosion when the player is hurt while at or below `hp_threshold`
// percent of its maximum health, once per wave (the player keeps the count).
class ItemExplodingWhenBelowHPEffect : public ItemExplodingEffect {
	GAME_EFFECT(ItemExplodingWhenBelowHPEffect, ItemExplodingEffect, "item_exploding_when_below_threshold")
public:
	int hp_threshold = 0; // percent of maximum health

	// Those of the item explosion, then `hp_threshold`.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
