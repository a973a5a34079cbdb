#pragma once

#include "game/items/item_data.h"

#include <string>
#include <vector>

namespace game {

// Something dropped in a wave: fruit used on pick-up, or a crate opened
// between waves. Saved records hold only the item fields.
class ConsumableData : public ItemData {
	ENGINE_OBJECT(ConsumableData, ItemData)
	GAME_RECORD_FIELDS(ConsumableData, RunEntry)
public:
	bool to_be_processed_at_end_of_wave = false; // a crate
	std::vector<std::string> pickup_sounds;      // content paths; one is played at random

protected:
	std::shared_ptr<ItemParentData> _make_empty() const override { return std::make_shared<ConsumableData>(); }
};

} // namespace game
