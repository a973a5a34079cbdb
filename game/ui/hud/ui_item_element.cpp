/*
 * Keeps a shared hold on an item's data and shows its icon, or an empty texture when the data is
 * null.
 */
#include "game/ui/hud/ui_item_element.h"

#include "game/items/item_data.h"

#include <utility>

namespace game {

void UIItemElement::set_item_data(std::shared_ptr<const ItemData> data) {
	_item_data = std::move(data);
	// Reads the member, since `data` is empty after the move.
	set_texture(_item_data ? _item_data->icon : engine::TextureRef());
}

} // namespace game
