#pragma once

#include "engine/ui/texture_rect.h"

#include <memory>

namespace game {

class ItemData;

// One crate waiting in a player's row: the icon of its item.
class UIItemElement : public engine::TextureRect {
	ENGINE_NODE(UIItemElement, engine::TextureRect)
public:
	void set_item_data(std::shared_ptr<const ItemData> data);
	const std::shared_ptr<const ItemData>& get_item_data() const { return _item_data; }

private:
	std::shared_ptr<const ItemData> _item_data;
};

} // namespace game
