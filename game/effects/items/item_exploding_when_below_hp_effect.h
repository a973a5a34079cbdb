#pragma once

#include "game/effects/items/item_exploding_effect.h"

namespace game {

// An item explosion when the player is hurt while at or below `hp_threshold`
// percent of its maximum health, once per wave (the player keeps the count).
class ItemExplodingWhenBelowHPEffect : public ItemExplodingEffect {
	ENGINE_OBJECT(ItemExplodingWhenBelowHPEffect, ItemExplodingEffect)
public:
	GAME_EFFECT_ID("item_exploding_when_below_threshold")

	int hp_threshold = 0; // percent of maximum health

	// Those of the item explosion, then `hp_threshold`.
	std::vector<std::string> get_args(int player_index) const override;

	engine::VariantMap serialize() const override;
	void deserialize_and_merge(const engine::VariantMap& record) override;

protected:
	void _copy_content_from(const Effect& from) override;
};

} // namespace game
