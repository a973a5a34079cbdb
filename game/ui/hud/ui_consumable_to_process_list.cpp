/*
 * Adds item elements to the list and removes them again by the item they show.
 */
#include "game/ui/hud/ui_consumable_to_process_list.h"

#include "game/items/item_data.h"
#include "game/ui/hud/ui_item_element.h"

#include <utility>

namespace game {

UIItemElement& UIConsumableToProcessList::add_element(
		std::shared_ptr<const ItemData> item_data, std::shared_ptr<const void> record) {
	auto element = std::make_unique<UIItemElement>();
	element->set_item_data(std::move(item_data));
	return static_cast<UIItemElement&>(_add(std::move(element), std::move(record)));
}

bool UIConsumableToProcessList::remove_element(const std::shared_ptr<const ItemData>& item_data) {
	// Compares pointers, so equal data in another object does not match. Returning right after the
	// removal avoids using shifted indexes and leaves duplicates in place.
	for (std::size_t i = 0; i < _elements.size(); ++i) {
		auto* element = dynamic_cast<UIItemElement*>(_elements[i].node.get());
		if (element && element->get_item_data() == item_data) {
			_remove_at(i);
			return true;
		}
	}
	return false;
}

} // namespace game
