#pragma once

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/ui/box_container.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Control;
class TextureRect;
} // namespace engine

namespace game {

// A row of icons, one per thing a player has waiting (crates, level-ups).
// Elements join at the row's end, shrunk to COOP_ELEMENT_SCALE of
// `element_size` in a co-op run; a removed element leaves the row at once.
// Each element may carry the record it stands for, so the owner of a queue
// can remove exactly the element of the record it took off (two crates of one
// kind are two records).
class UIItemList : public engine::HBoxContainer {
	ENGINE_NODE(UIItemList, engine::HBoxContainer)
public:
	static constexpr double COOP_ELEMENT_SCALE = 0.77;

	engine::Signal<engine::Control*, std::string> ui_element_mouse_entered; // element, text key
	engine::Signal<engine::Control*> ui_element_mouse_exited;               // element

	double element_size = 48.0; // side of an element's square, in pixels

	bool is_empty() const { return _elements.empty(); }
	int get_element_count() const { return static_cast<int>(_elements.size()); }
	// The live elements, first to last.
	std::vector<engine::TextureRect*> get_elements() const;
	// Removes the element that carries this very record; false when none does.
	bool remove_record(const std::shared_ptr<const void>& record);
	void clear_elements();

protected:
	// The text key sent when the pointer enters an element.
	virtual std::string _element_info_text() const { return ""; }
	engine::TextureRect& _add(std::unique_ptr<engine::TextureRect> element, std::shared_ptr<const void> record);
	void _remove_at(std::size_t index);

	struct Element {
		engine::NodeRef<engine::TextureRect> node;
		std::shared_ptr<const void> record;
	};
	std::vector<Element> _elements;
};

} // namespace game
