#pragma once

#include "game/ui/hud/ui_item_list.h"

namespace game {

class ItemData;
class UIItemElement;

// A player's crates waiting to be opened after the wave.
class UIConsumableToProcessList : public UIItemList {
	ENGINE_NODE(UIConsumableToProcessList, UIItemList)
public:
	// `record` is the queued crate this element stands for (may be null).
	UIItemElement& add_element(std::shared_ptr<const ItemData> item_data, std::shared_ptr<const void> record = nullptr);
	// Removes the first element showing this very item; false when none does.
	bool remove_element(const std::shared_ptr<const ItemData>& item_data);

protected:
	std::string _element_info_text() const override { return "INFO_ITEM_BOX"; }
};

} // namespace game
