#pragma once

#include "engine/ui/margin_container.h"

namespace engine {

// A panel shown above everything else until closed: a click outside it or
// "ui_cancel" closes it, and while it is open the mouse and the ordinary
// focus's moves stay inside it. Starts hidden; keep it as a child of the
// control that opens it (it follows that control's theme and process mode).
// Closing gives the ordinary focus back to where it was if it was inside.
class PopupPanel : public PanelContainer {
	ENGINE_NODE(PopupPanel, PanelContainer)
public:
	Signal<> about_to_popup;
	Signal<> popup_hide;

	PopupPanel();
	// Opens at `rect` (screen coordinates; a size below the minimum grows
	// to it), moved inside the screen. Outside a tree with a GUI, nothing happens.
	void popup(const Rect2& rect);
	void popup_centered(Vector2 size = {});
	void hide_popup();
	bool is_open() const { return _open; }

protected:
	void _exit_tree();

private:
	bool _open = false;
	NodeRef<Control> _previous_focus;
};

} // namespace engine
