#pragma once

#include "game/items/item_data.h"

#include <string>
#include <vector>

namespace game {

// Something dropped in a wave: fruit used on pick-up, or a crate opened
// between waves. Saved records hold only the item fields.
class ConsumableData : public ItemData {
	ENGINE_OBJECT(ConsumableData, ItemData)
public:
	bool to_be_processed_at_end_of_wave = false; // a crate
	std::vector<std::string> pickup_sounds;      // content paths; one is played at random

	void load_content(ContentReader& in) override;

protected:
	std::shared_ptr<ItemParentData> _make_empty() const override { return std::make_shared<ConsumableData>(); }
	void _copy_to(ItemParentData& into) const override;
};

} // namespace game
