/*
 * Opens a hidden panel on top of the GUI and closes it again, telling the Gui each time. Opening
 * remembers the default focus, and closing restores it if the focus was still inside the panel.
 */
#include "engine/ui/popup_panel.h"

#include "engine/ui/focus_context.h"
#include "engine/ui/gui.h"

#include <algorithm>

namespace engine {

PopupPanel::PopupPanel() {
	_push_theme_type("PopupPanel");
	top_level = true;
	set_visible(false);
}

void PopupPanel::popup(const Rect2& rect) {
	Gui* gui = get_gui();
	if (!gui) {
		return;
	}
	// Emitted before the minimum size is read, so handlers can still fill the panel.
	about_to_popup.emit();
	_previous_focus = gui->default_focus().get_focused();
	set_visible(true);
	_open = true;
	gui->_popup_opened(*this);
	Vector2 min = get_combined_minimum_size();
	Vector2 size(std::max(rect.size.x, min.x), std::max(rect.size.y, min.y));
	Vector2 screen = gui->get_viewport_size();
	// The inner max keeps the upper bound from falling below 0, which std::clamp needs. On an 800
	// wide screen, a 200 wide panel asked for at 700 lands at 600.
	Vector2 position(std::clamp(rect.position.x, 0.0, std::max(0.0, screen.x - size.x)),
			std::clamp(rect.position.y, 0.0, std::max(0.0, screen.y - size.y)));
	set_position(position);
	set_size(size);
}

void PopupPanel::popup_centered(Vector2 size) {
	Gui* gui = get_gui();
	if (!gui) {
		return;
	}
	Vector2 min = get_combined_minimum_size();
	size = {std::max(size.x, min.x), std::max(size.y, min.y)};
	popup({(gui->get_viewport_size() - size) * 0.5, size});
}

void PopupPanel::hide_popup() {
	if (!_open) {
		return;
	}
	_open = false;
	Gui* gui = get_gui();
	Control* focused = gui ? gui->default_focus().get_focused() : nullptr;
	// Worked out before the panel is hidden.
	bool focus_inside = focused && (focused == this || is_ancestor_of(*focused));
	set_visible(false);
	if (gui) {
		gui->_popup_closed(*this);
		if (focus_inside) {
			Control* previous = _previous_focus.get();
			gui->default_focus().set_focused(previous && previous->is_visible_in_tree() ? previous : nullptr);
		}
	}
	popup_hide.emit();
}

void PopupPanel::_exit_tree() {
	if (_open) {
		_open = false;
		if (Gui* gui = get_gui()) {
			gui->_popup_closed(*this);
		}
	}
}

} // namespace engine
