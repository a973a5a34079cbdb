/*
 * Keeps a vector of elements in step with the row's child nodes: _add appends to both, _remove_at
 * takes from both, and the other removals go through it. Each entry pairs a node reference,
 * checked before use, with an optional record that is compared by pointer.
 */
#include "game/ui/hud/ui_item_list.h"

#include "game/singletons/run_data.h"

#include "engine/ui/texture_rect.h"

#include <utility>

namespace game {

std::vector<engine::TextureRect*> UIItemList::get_elements() const {
	std::vector<engine::TextureRect*> nodes;
	for (const Element& element : _elements) {
		if (engine::TextureRect* node = element.node.get()) {
			nodes.push_back(node);
		}
	}
	return nodes;
}

engine::TextureRect& UIItemList::_add(std::unique_ptr<engine::TextureRect> element, std::shared_ptr<const void> record) {
	double side = element_size;
	if (RunData::get().is_coop_run) {
		// With the default size of 48 a co-op element is 48 * 0.77 = 36.96 pixels wide.
		side *= COOP_ELEMENT_SCALE;
	}
	element->set_custom_minimum_size({side, side});
	element->set_expand_mode(engine::TextureRect::ExpandMode::IGNORE_SIZE);
	element->stretch_mode = engine::TextureRect::StretchMode::KEEP_ASPECT_CENTERED;
	engine::TextureRect& node = add_child(std::move(element));
	// The handlers hold this reference instead of the node itself, so a signal is passed on only
	// while the element lives.
	engine::NodeRef<engine::TextureRect> ref(&node);
	node.mouse_entered.connect(this, [this, ref]() {
		if (engine::TextureRect* live = ref.get()) {
			ui_element_mouse_entered.emit(live, _element_info_text());
		}
	});
	node.mouse_exited.connect(this, [this, ref]() {
		if (engine::TextureRect* live = ref.get()) {
			ui_element_mouse_exited.emit(live);
		}
	});
	_elements.push_back({ref, std::move(record)});
	return node;
}

void UIItemList::_remove_at(std::size_t index) {
	// Copied before the erase, which destroys the entry it comes from.
	engine::NodeRef<engine::TextureRect> ref = _elements[index].node;
	_elements.erase(_elements.begin() + static_cast<std::ptrdiff_t>(index));
	if (engine::TextureRect* node = ref.get()) {
		remove_child(*node); // out of the row and freed at once
	}
}

bool UIItemList::remove_record(const std::shared_ptr<const void>& record) {
	// Elements added without a record hold null too, so a null argument would otherwise match the
	// first of them.
	if (!record) {
		return false;
	}
	for (std::size_t i = 0; i < _elements.size(); ++i) {
		if (_elements[i].record == record) {
			_remove_at(i);
			return true;
		}
	}
	return false;
}

void UIItemList::clear_elements() {
	while (!_elements.empty()) {
		// Taken from the back, so no remaining entry has to shift.
		_remove_at(_elements.size() - 1);
	}
}

} // namespace game
