#pragma once

#include "game/effects/items/item_exploding_effect.h"

#include <memory>

namespace game {

class BurningData;

// An item explosion that also sets what it hits on fire with `burning_data`.
class ItemExplodingAndBurnEffect : public ItemExplodingEffect {
	GAME_EFFECT(ItemExplodingAndBurnEffect, ItemExplodingEffect, "item_exploding_and_burn")
public:
	std::shared_ptr<BurningData> burning_data;

	// Those of the item explosion, then the burn's duration and damage and the elemental-damage icon.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
