#pragma once

#include "game/items/materials/item.h"

#include <memory>

namespace game {

class ConsumableData;

// A consumable lying on the map (fruit, a crate). Its creator sets `consumable_data`.
class Consumable : public Item {
	ENGINE_NODE(Consumable, Item)
public:
	std::shared_ptr<const ConsumableData> consumable_data;

	// As an item's, then one of the data's pick-up sounds, picked at random.
	void pickup(int player_index) override;
	// An effect of the data heals, respectively hurts.
	bool has_healing_effect() const;
	bool has_damage_effect() const;
};

} // namespace game
