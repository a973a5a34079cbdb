#pragma once

#include "engine/ui/control.h"

namespace engine {

// Something to press with the mouse (on release inside it), or with
// "ui_accept" while it has some focus (the acting focus context's player).
// A toggle button flips `button_pressed` on each press and reports
// `toggled`. A disabled button reacts to nothing and cannot take a moving focus.
class BaseButton : public Control {
	ENGINE_NODE(BaseButton, Control)
public:
	enum class DrawMode { NORMAL, PRESSED, HOVER, DISABLED, HOVER_PRESSED };

	Signal<> pressed;
	Signal<> button_down;
	Signal<> button_up;
	Signal<bool> toggled;

	BaseButton();

	bool is_disabled() const { return _disabled; }
	void set_disabled(bool disabled);
	bool toggle_mode = false;
	void set_toggle_mode(bool toggle) { toggle_mode = toggle; }
	// The toggle state (a toggle button), or held down now (any other).
	bool is_pressed() const { return toggle_mode ? _toggled_on : _held(); }
	// Sets the toggle state, emitting `toggled` when it changes.
	void set_pressed(bool on);
	void set_pressed_no_signal(bool on);
	// Press by code, as a click would (does nothing when disabled).
	void press();
	// Keeps the pressed look while the mouse is held outside after pressing.
	bool keep_pressed_outside = false;

	DrawMode get_draw_mode() const;
	bool is_focus_selectable() const override;
	bool _gui_input(InputEvent& event) override;

protected:
	// After a press has been decided, before the signals (subclasses may open popups).
	virtual void _pressed() {}

private:
	bool _held() const { return _pressing_mouse || _pressing_key; }
	void _do_press();
	bool _disabled = false;
	bool _toggled_on = false;
	bool _pressing_mouse = false;
	bool _pressing_key = false;
};

} // namespace engine
