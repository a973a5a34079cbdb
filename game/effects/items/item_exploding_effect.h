#pragma once

#include "game/effects/weapons/exploding_effect.h"

#include "engine/core/variant.h"

#include <memory>
#include <string>

namespace game {

// An item's explosion on an event: applying it files the effect object
// itself in the list under `key` ("explode_on_hit", "explode_on_death",
// "explode_on_consumable", "explode_on_overkill"...); the reader of that
// list makes the explosion with `stats`. Removed by identity.
class ItemExplodingEffect : public ExplodingEffect, public std::enable_shared_from_this<ItemExplodingEffect> {
	GAME_EFFECT(ItemExplodingEffect, ExplodingEffect, "item_exploding")
public:
	engine::VariantMap stats;  // the explosion's weapon stats record; empty for none
	std::string tracking_key;  // where the explosion's damage is tracked
	bool scale_with_missing_health = false;

	void apply(int player_index) override;
	void unapply(int player_index) override;

	// 0 unless `scale_with_missing_health`; then `value` per missing health
	// point minus the base damage of `stats`, so the explosion deals `value`
	// per missing point in place of its base damage.
	int get_additional_scaling_damage(int player_index) const;
	// The explosion's damage for this player: its stats initialised as an
	// exploding weapon's, plus the additional damage.
	int get_total_damage(int player_index) const;

	// Chance in percent; total damage; scaling icons; `value`.
	std::vector<std::string> get_args(int player_index) const override;
};

} // namespace game
