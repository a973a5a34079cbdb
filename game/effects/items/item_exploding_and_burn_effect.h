#pragma once

#include "game/effects/items/item_exploding_effect.h"

#include <memory>

namespace game {

class BurningData;

// An item explosion that also sets what it hits on fire with `burning_data`.
class ItemExplodingAndBurnEffect : public ItemExplodingEffect {
	ENGINE_OBJECT(ItemExplodingAndBurnEffect, ItemExplodingEffect)
public:
	GAME_EFFECT_ID("item_exploding_and_burn")

	std::shared_ptr<BurningData> burning_data;

	// Those of the item explosion, then the burn's duration and damage and the elemental-damage icon.
	std::vector<std::string> get_args(int player_index) const override;

	engine::VariantMap serialize() const override;
	void deserialize_and_merge(const engine::VariantMap& record) override;

protected:
	void _copy_content_from(const Effect& from) override;
};

} // namespace game
