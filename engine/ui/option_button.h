#pragma once

#include "engine/ui/button.h"

#include <string>
#include <vector>

namespace engine {

class PopupPanel;
class VBoxContainer;

// A button showing one of a list of choices; pressing it opens the list
// (a popup of buttons, one per choice, under it) with the focus on the
// current choice. Choosing one selects it and emits `item_selected(index)`.
class OptionButton final : public Button {
	ENGINE_NODE(OptionButton, Button)
public:
	struct Item {
		std::string text;
		int id = 0;
		bool disabled = false;
	};

	Signal<int> item_selected;

	OptionButton();

	// `id` -1: the item's index.
	void add_item(std::string text, int id = -1);
	void clear();
	int get_item_count() const { return static_cast<int>(_items.size()); }
	const Item& get_item(int index) const { return _items.at(static_cast<std::size_t>(index)); }
	void set_item_disabled(int index, bool disabled);
	int get_selected() const { return _selected; }
	int get_selected_id() const { return _selected >= 0 ? _items[static_cast<std::size_t>(_selected)].id : -1; }
	// Selects without emitting item_selected (-1: none).
	void select(int index);
	PopupPanel& get_popup() { return *_popup; }
	// The list's button of choice `index` (null while the list is not built).
	Button* get_popup_item(int index) const;
	bool is_list_open() const;
	void show_list();

	void _draw(UiCanvas& canvas) override;
	Vector2 _get_minimum_size() const override;

protected:
	void _pressed() override;
	double _indicator_width() const override;

private:
	void _rebuild_list();
	void _on_item_pressed(int index);
	std::vector<Item> _items;
	int _selected = -1;
	PopupPanel* _popup = nullptr;    // own child
	VBoxContainer* _list = nullptr;  // the popup's child
};

} // namespace engine
