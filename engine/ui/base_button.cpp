/*
 * Turns left clicks and the ui_accept action into presses. A click acts on release, if the pointer
 * is still inside; the action acts as soon as it goes down. Both paths, and press(), end in
 * _do_press(). Listeners may destroy the button, so a NodeRef is checked before members are used
 * again after a signal.
 */
#include "engine/ui/base_button.h"

#include "engine/core/input_event.h"
#include "engine/ui/focus_context.h"
#include "engine/ui/gui.h"

namespace engine {

BaseButton::BaseButton() {
	_push_theme_type("BaseButton");
	focus_mode = FocusMode::ALL;
	// A key held while the focus moves away must not leave the button looking pressed.
	focus_exited.connect(this, [this] { _pressing_key = false; });
}

void BaseButton::set_disabled(bool disabled) {
	if (disabled == _disabled) {
		return;
	}
	_disabled = disabled;
	// Drops a press under way without button_up; the release that follows presses nothing.
	if (disabled) {
		_pressing_mouse = _pressing_key = false;
	}
}

void BaseButton::set_pressed(bool on) {
	if (!toggle_mode || on == _toggled_on) {
		return;
	}
	_toggled_on = on;
	toggled.emit(on);
}

void BaseButton::set_pressed_no_signal(bool on) {
	if (toggle_mode) {
		_toggled_on = on;
	}
}

void BaseButton::press() {
	if (!_disabled) {
		_do_press();
	}
}

// The toggle flips first, so _pressed() and the listeners see the new state. pressed comes last
// and needs no check, as nothing follows it.
void BaseButton::_do_press() {
	NodeRef<BaseButton> self(this);
	if (toggle_mode) {
		_toggled_on = !_toggled_on;
	}
	_pressed();
	if (!self.get()) {
		return;
	}
	if (toggle_mode) {
		toggled.emit(_toggled_on);
		if (!self.get()) {
			return;
		}
	}
	pressed.emit();
}

bool BaseButton::is_focus_selectable() const { return !_disabled && Control::is_focus_selectable(); }

BaseButton::DrawMode BaseButton::get_draw_mode() const {
	if (_disabled) {
		return DrawMode::DISABLED;
	}
	bool down = is_pressed() || (_pressing_mouse && (is_hovered() || keep_pressed_outside));
	// A plain button dragged off shows as up; a toggle keeps what is_pressed() reports.
	if (_pressing_mouse && !is_hovered() && !keep_pressed_outside && !toggle_mode) {
		down = false;
	}
	if (down) {
		return is_hovered() ? DrawMode::HOVER_PRESSED : DrawMode::PRESSED;
	}
	return is_hovered() ? DrawMode::HOVER : DrawMode::NORMAL;
}

bool BaseButton::_gui_input(InputEvent& event) {
	if (auto* mouse = dynamic_cast<InputEventMouseButton*>(&event)) {
		if (mouse->button_index != MouseButton::LEFT) {
			return false;
		}
		if (_disabled) {
			return true; // a disabled button still takes its clicks
		}
		NodeRef<BaseButton> self(this);
		if (mouse->pressed) {
			_pressing_mouse = true;
			button_down.emit();
			return true;
		}
		if (!_pressing_mouse) {
			return true;
		}
		_pressing_mouse = false;
		// Worked out before button_up, whose listeners may move or destroy the button.
		bool inside = has_point(to_local(mouse->position));
		button_up.emit();
		if (self.get() && inside) {
			_do_press();
		}
		return true;
	}
	if (dynamic_cast<InputEventMouseMotion*>(&event)) {
		return _pressing_mouse;
	}
	Gui* gui = get_gui();
	// The acting focus context decides which events count as ui_accept; without a Gui the event
	// itself is asked.
	const FocusContext* context = gui ? &gui->acting_context() : nullptr;
	auto accept_pressed = [&] {
		return context ? context->is_action_pressed(event, "ui_accept") : event.is_action_pressed("ui_accept");
	};
	auto accept_released = [&] {
		return context ? context->is_action_released(event, "ui_accept") : event.is_action_released("ui_accept");
	};
	// Unlike a click, a key goes unclaimed while disabled.
	if (_disabled) {
		return false;
	}
	if (accept_pressed()) {
		NodeRef<BaseButton> self(this);
		_pressing_key = true;
		button_down.emit();
		if (self.get()) {
			_do_press();
		}
		return true;
	}
	if (_pressing_key && accept_released()) {
		_pressing_key = false;
		button_up.emit();
		return true;
	}
	return false;
}

} // namespace engine
