#pragma once

#include "game/items/item_parent_data.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class ItemAppearanceData;

// A shop item.
class ItemData : public ItemParentData {
	ENGINE_OBJECT(ItemData, ItemParentData)
public:
	// -1: any number may be owned; 0: never enters a pool; n > 0: at most n owned.
	int max_nb = -1;
	std::vector<std::shared_ptr<ItemAppearanceData>> item_appearances;
	std::vector<std::string> tags;
	// Added in this item's place when it leaves a player; none for most.
	std::shared_ptr<ItemData> replaced_by;
	// The content's id of `replaced_by`, which the catalogue links after loading.
	std::string replaced_by_id;

	Category get_category() const override { return Category::ITEM; }

	// Adds "max_nb", "tags", "item_appearances" and, when there is one, the
	// full record of "replaced_by".
	engine::VariantMap serialize() const override;
	// The replacement becomes a copy of the catalogue item with the record's
	// id, the nested record merged into it; an id the catalogue lacks leaves
	// no replacement.
	void deserialize_and_merge(const engine::VariantMap& record) override;
	void load_content(ContentReader& in) override;

protected:
	std::shared_ptr<ItemParentData> _make_empty() const override { return std::make_shared<ItemData>(); }
	void _copy_to(ItemParentData& into) const override;
};

} // namespace game
