#pragma once

#include "game/items/item_parent_data.h"

namespace game {

// A difficulty level: `value` is the level (0 to 5), `name` a key with one
// place for it, `tier` the colour code of menus.
class DifficultyData : public ItemParentData {
	ENGINE_OBJECT(DifficultyData, ItemParentData)
public:
	std::string get_name_text(const EntryText& texts) const override;

protected:
	std::shared_ptr<ItemParentData> _make_empty() const override { return std::make_shared<DifficultyData>(); }
};

} // namespace game
