/*
 * Works out whether, and how strongly, an event counts for an action, and describes events as
 * text. Questions asked of an event go to the map of the installed Input, and the action_match
 * methods compare an event with a binding of the same type. A result can be matched without being
 * pressed: that is a release, and Input relies on it to let go of an action.
 */
#include "engine/core/input_event.h"

#include "engine/core/input.h"
#include "engine/core/input_map.h"

#include <cmath>

namespace engine {

namespace {
// Null when no input is installed; the queries below then answer false or zero.
const InputMap* installed_map() {
	const Input* input = Input::current();
	return input ? &input->map() : nullptr;
}

// Gives the place of value between from and to as 0 to 1. Equal ends would divide by zero, so they
// count as fully there.
float inverse_lerp_clamped(float from, float to, float value) {
	if (to == from) {
		return 1.0f;
	}
	float weight = (value - from) / (to - from);
	return weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
}

// Shared by keys, mouse buttons and gamepad buttons, which have no values between 0 and 1. A
// release of the same button stays matched, with zero strengths.
ActionMatch button_match(bool same, bool pressed) {
	ActionMatch match;
	match.matched = same;
	if (same && pressed) {
		match.pressed = true;
		match.strength = 1.0f;
		match.raw_strength = 1.0f;
	}
	return match;
}

std::string key_name(int code) {
	// Codes 33 to 126 are taken as their own ASCII character, with letters shown in upper case.
	// Space, 32, is left out because it would print as a blank.
	if (code > 32 && code < 127) {
		char c = static_cast<char>(code);
		if (c >= 'a' && c <= 'z') {
			c = static_cast<char>(c - 'a' + 'A');
		}
		return std::string(1, c);
	}
	switch (code) {
	case key::NONE: return "None";
	case key::BACKSPACE: return "Backspace";
	case key::TAB: return "Tab";
	case key::ENTER: return "Enter";
	case key::ESCAPE: return "Escape";
	case key::SPACE: return "Space";
	case key::DELETE: return "Delete";
	case key::INSERT: return "Insert";
	case key::HOME: return "Home";
	case key::END: return "End";
	case key::PAGE_UP: return "PageUp";
	case key::PAGE_DOWN: return "PageDown";
	case key::UP: return "Up";
	case key::DOWN: return "Down";
	case key::LEFT: return "Left";
	case key::RIGHT: return "Right";
	case key::KP_ENTER: return "Kp Enter";
	case key::SHIFT: return "Shift";
	case key::CTRL: return "Ctrl";
	case key::ALT: return "Alt";
	default: break;
	}
	// Relies on the function key codes being consecutive: F1 + 4 gives "F5".
	if (code >= key::F1 && code <= key::F12) {
		return "F" + std::to_string(code - key::F1 + 1);
	}
	return "Key " + std::to_string(code);
}
} // namespace

bool InputEvent::is_action(std::string_view action) const {
	const InputMap* map = installed_map();
	return map && map->event_is_action(*this, action);
}

bool InputEvent::is_action_pressed(std::string_view action, bool allow_echo) const {
	if (is_echo() && !allow_echo) {
		return false;
	}
	const InputMap* map = installed_map();
	return map && map->event_match(*this, action).pressed;
}

bool InputEvent::is_action_released(std::string_view action) const {
	const InputMap* map = installed_map();
	if (!map) {
		return false;
	}
	InputMap::EventMatch match = map->event_match(*this, action);
	// An unrelated event is not pressed either, so matched has to be tested as well.
	return match.matched && !match.pressed;
}

float InputEvent::get_action_strength(std::string_view action) const {
	const InputMap* map = installed_map();
	return map ? map->event_match(*this, action).strength : 0.0f;
}

ActionMatch InputEventKey::action_match(const InputEvent& binding, float) const {
	const auto* other = dynamic_cast<const InputEventKey*>(&binding);
	if (!other || !_device_matches(binding)) {
		return {};
	}
	// NONE in the binding means that code is not set. Without those tests, a binding with only a
	// physical key would match each event whose keycode is NONE. One agreeing code is enough.
	bool same = (other->keycode != key::NONE && other->keycode == keycode) ||
			(other->physical_keycode != key::NONE && other->physical_keycode == physical_keycode);
	return button_match(same, pressed);
}

std::string InputEventKey::as_text() const {
	// Falls back to the physical key when the event has no keycode, and the text then says so.
	std::string text = "Key " + key_name(keycode != key::NONE ? keycode : physical_keycode);
	if (keycode == key::NONE && physical_keycode != key::NONE) {
		text += " (physical)";
	}
	return text + (pressed ? " pressed" : " released") + " device " + std::to_string(device);
}

// Copies field by field, device included, so a field added to the class is carried over only once
// it is listed here. The same holds for the other _assign_fields methods.
void InputEventKey::_assign_fields(const InputEventKey& other) {
	device = other.device;
	keycode = other.keycode;
	physical_keycode = other.physical_keycode;
	pressed = other.pressed;
	echo = other.echo;
	shift = other.shift;
	ctrl = other.ctrl;
	alt = other.alt;
	meta = other.meta;
}

ActionMatch InputEventMouseButton::action_match(const InputEvent& binding, float) const {
	const auto* other = dynamic_cast<const InputEventMouseButton*>(&binding);
	if (!other || !_device_matches(binding)) {
		return {};
	}
	return button_match(other->button_index == button_index, pressed);
}

std::string InputEventMouseButton::as_text() const {
	return "Mouse button " + std::to_string(static_cast<int>(button_index)) + (pressed ? " pressed" : " released");
}

void InputEventMouseButton::_assign_fields(const InputEventMouseButton& other) {
	device = other.device;
	position = other.position;
	button_index = other.button_index;
	pressed = other.pressed;
	double_click = other.double_click;
	factor = other.factor;
}

std::string InputEventMouseMotion::as_text() const {
	return "Mouse motion to " + std::to_string(position.x) + "," + std::to_string(position.y);
}

void InputEventMouseMotion::_assign_fields(const InputEventMouseMotion& other) {
	device = other.device;
	position = other.position;
	relative = other.relative;
}

ActionMatch InputEventJoypadButton::action_match(const InputEvent& binding, float) const {
	const auto* other = dynamic_cast<const InputEventJoypadButton*>(&binding);
	if (!other || !_device_matches(binding)) {
		return {};
	}
	return button_match(other->button_index == button_index, pressed);
}

std::string InputEventJoypadButton::as_text() const {
	return "Joypad button " + std::to_string(static_cast<int>(button_index)) + (pressed ? " pressed" : " released") +
			" device " + std::to_string(device);
}

void InputEventJoypadButton::_assign_fields(const InputEventJoypadButton& other) {
	device = other.device;
	button_index = other.button_index;
	pressed = other.pressed;
}

ActionMatch InputEventJoypadMotion::action_match(const InputEvent& binding, float dead_zone) const {
	const auto* other = dynamic_cast<const InputEventJoypadMotion*>(&binding);
	if (!other || !_device_matches(binding) || other->axis != axis) {
		return {};
	}
	// Any motion of the bound axis matches: going the other way or back into
	// the dead zone is what releases the action.
	ActionMatch match;
	match.matched = true;
	float magnitude = std::abs(axis_value);
	// A binding with axis value 0 accepts both directions; otherwise the signs have to agree. A
	// binding at -1.0 takes -0.4 but not 0.4.
	bool same_direction = other->axis_value == 0.0f || ((axis_value < 0.0f) == (other->axis_value < 0.0f));
	// Matched with zero strengths: the stick is centred or pushed the other way, so this binding
	// stops holding its action.
	if (!same_direction || axis_value == 0.0f) {
		return match;
	}
	// Set before the dead zone is looked at, so a small push still reports its raw strength while
	// the action stays unpressed.
	match.raw_strength = magnitude > 1.0f ? 1.0f : magnitude;
	if (magnitude >= dead_zone && magnitude > 0.0f) {
		match.pressed = true;
		// With a dead zone of 0.2, a push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and one of exactly
		// 0.2 is pressed with strength 0. A dead zone of 1 or more leaves no range to scale over,
		// so reaching it counts as full strength.
		match.strength = dead_zone >= 1.0f ? 1.0f : inverse_lerp_clamped(dead_zone, 1.0f, magnitude);
	}
	return match;
}

std::string InputEventJoypadMotion::as_text() const {
	return "Joypad axis " + std::to_string(static_cast<int>(axis)) + " at " + std::to_string(axis_value) + " device " +
			std::to_string(device);
}

void InputEventJoypadMotion::_assign_fields(const InputEventJoypadMotion& other) {
	device = other.device;
	axis = other.axis;
	axis_value = other.axis_value;
}

// Answers from its own fields without asking the map, so it works with no input installed and for
// an action the map does not list.
bool InputEventAction::is_action_pressed(std::string_view name, bool) const { return name == action && pressed; }

// The binding has to be an action event with the same name. Unlike the key and button events, this
// one does not compare devices.
ActionMatch InputEventAction::action_match(const InputEvent& binding, float) const {
	const auto* other = dynamic_cast<const InputEventAction*>(&binding);
	if (!other || other->action != action) {
		return {};
	}
	ActionMatch match;
	match.matched = true;
	match.pressed = pressed;
	// A released action reports zero even if its strength field holds something else, as
	// Input::_update_actions also does.
	match.strength = pressed ? strength : 0.0f;
	match.raw_strength = match.strength;
	return match;
}

std::string InputEventAction::as_text() const {
	return "Action " + action + (pressed ? " pressed" : " released") + " device " + std::to_string(device);
}

void InputEventAction::_assign_fields(const InputEventAction& other) {
	device = other.device;
	action = other.action;
	pressed = other.pressed;
	strength = other.strength;
}

} // namespace engine
