/*
 * Keeps a list of choices beside a popup that holds one button for each of them. Changes to the
 * items rebuild those buttons, so a button's place in the list equals its item's index. Pressing
 * the control opens the popup beneath it and moves the focus to a choice. Pressing a choice closes
 * the popup, selects the item and then emits the signal.
 */
#include "engine/ui/option_button.h"

#include "engine/ui/box_container.h"
#include "engine/ui/focus_context.h"
#include "engine/ui/gui.h"
#include "engine/ui/popup_panel.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_font.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double ARROW_WIDTH = 24.0;
}

OptionButton::OptionButton() {
	_push_theme_type("OptionButton");
	alignment = HorizontalAlignment::LEFT;
	_popup = &add_child(std::make_unique<PopupPanel>());
	_popup->set_name("Popup");
	_list = &_popup->add_child(std::make_unique<VBoxContainer>());
	_list->set_separation(2);
}

void OptionButton::add_item(std::string text, int id) {
	// The id is worked out before the push, so a negative one becomes the new item's own index:
	// the third item added without an id gets 2.
	_items.push_back({std::move(text), id < 0 ? static_cast<int>(_items.size()) : id, false});
	// With nothing selected, the newly added text makes the button show item 0.
	if (_selected < 0) {
		select(0);
	}
	_rebuild_list();
	update_minimum_size();
}

void OptionButton::clear() {
	_items.clear();
	_selected = -1;
	set_text("");
	_rebuild_list();
	update_minimum_size();
}

void OptionButton::set_item_disabled(int index, bool disabled) {
	if (index < 0 || index >= get_item_count()) {
		return;
	}
	_items[static_cast<std::size_t>(index)].disabled = disabled;
	_rebuild_list();
}

void OptionButton::select(int index) {
	// -1 is let through to clear the text; other out-of-range indices leave the selection as it
	// was.
	if (index < -1 || index >= get_item_count()) {
		return;
	}
	_selected = index;
	set_text(index >= 0 ? _items[static_cast<std::size_t>(index)].text : std::string());
}

Button* OptionButton::get_popup_item(int index) const {
	return dynamic_cast<Button*>(_list->get_child(index));
}

bool OptionButton::is_list_open() const { return _popup->is_open(); }

void OptionButton::_rebuild_list() {
	for (Node* child : _list->get_children()) {
		_list->remove_child(*child);
	}
	for (std::size_t i = 0; i < _items.size(); ++i) {
		auto& item = _list->add_child(std::make_unique<Button>(_items[i].text));
		item.alignment = HorizontalAlignment::LEFT;
		item.set_disabled(_items[i].disabled);
		// The index is bound at connect time, so the buttons must be rebuilt whenever items change
		// place.
		item.pressed.connect(this, &OptionButton::_on_item_pressed, Connect::DEFAULT, static_cast<int>(i));
	}
}

void OptionButton::_pressed() { show_list(); }

void OptionButton::show_list() {
	if (_items.empty()) {
		return;
	}
	Rect2 rect = get_global_rect();
	_popup->popup({{rect.position.x, rect.end().y}, {rect.size.x, 0}});
	Gui* gui = get_gui();
	if (!gui) {
		return;
	}
	// A disabled selection gives way to the first enabled item; if all are disabled, the focus is
	// not moved.
	int current = _selected >= 0 && !_items[static_cast<std::size_t>(_selected)].disabled ? _selected : -1;
	for (int i = 0; current < 0 && i < get_item_count(); ++i) {
		if (!_items[static_cast<std::size_t>(i)].disabled) {
			current = i;
		}
	}
	if (Button* item = current >= 0 ? get_popup_item(current) : nullptr) {
		// The focus that pressed the button moves into the list.
		gui->acting_context().set_focused(item);
	}
}

void OptionButton::_on_item_pressed(int index) {
	Gui* gui = get_gui();
	FocusContext* context = gui ? &gui->acting_context() : nullptr;
	_popup->hide_popup();
	// Selecting comes before the emit, so handlers of item_selected already read the new choice.
	// Picking the current choice again emits too.
	select(index);
	if (context) {
		context->set_focused(this);
	}
	item_selected.emit(index);
}

double OptionButton::_indicator_width() const { return ARROW_WIDTH; }

Vector2 OptionButton::_get_minimum_size() const {
	Vector2 min = Button::_get_minimum_size();
	// Wide enough for the longest choice.
	auto font = get_theme_font();
	int size = get_theme_font_size();
	double widest = 0.0;
	for (const Item& item : _items) {
		widest = std::max(widest, std::ceil(text_width(font.get(), size, item.text)));
	}
	double current = get_text().empty() ? 0.0 : std::ceil(text_width(font.get(), size, get_text()));
	// Adds what the current text lacks to the widest one: widest 80 and current 50 add 30.
	min.x += std::max(0.0, widest - current);
	return min;
}

void OptionButton::_draw(UiCanvas& canvas) {
	Button::_draw(canvas);
	Color color = get_current_font_color();
	Rect2 area = _content_rect();
	double cx = area.end().x + ARROW_WIDTH / 2.0, cy = get_size().y / 2.0;
	canvas.draw_line({cx - 5, cy - 2}, {cx, cy + 3}, color, 2.0);
	canvas.draw_line({cx, cy + 3}, {cx + 5, cy - 2}, color, 2.0);
}

} // namespace engine
