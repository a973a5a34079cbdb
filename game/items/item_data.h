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
	GAME_RECORD_FIELDS(ItemData, RunEntry)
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

protected:
	std::shared_ptr<ItemParentData> _make_empty() const override { return std::make_shared<ItemData>(); }
	// The replacement becomes a copy of the catalogue item with the record's
	// id, the nested record merged into it; an id the catalogue lacks leaves
	// no replacement.
	void _load_links(const engine::VariantMap& record, const EntryCatalogue* catalogue) override;

private:
	static void _save_replacement(const ItemData& item, const FieldInfo& f, engine::VariantMap& record);
};

} // namespace game
