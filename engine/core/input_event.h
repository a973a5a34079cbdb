#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Key codes. The values are SDL's key codes, so the device layer passes them
// through unchanged and a key we don't name still arrives with its code:
// printable keys are their lower-case character, the others a scan code with
// bit 30 set.
namespace key {
constexpr int scancode_key(int scancode) { return scancode | (1 << 30); }
enum Key : int {
	NONE = 0,
	BACKSPACE = 8,
	TAB = 9,
	ENTER = 13,
	ESCAPE = 27,
	SPACE = 32,
	APOSTROPHE = '\'',
	COMMA = ',',
	MINUS = '-',
	PERIOD = '.',
	SLASH = '/',
	KEY_0 = '0', KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
	SEMICOLON = ';',
	EQUAL = '=',
	BRACKET_LEFT = '[',
	BACKSLASH = '\\',
	BRACKET_RIGHT = ']',
	QUOTE_LEFT = '`',
	A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
	DELETE = 127,
	CAPS_LOCK = scancode_key(57),
	F1 = scancode_key(58), F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
	PRINT = scancode_key(70),
	SCROLL_LOCK = scancode_key(71),
	PAUSE = scancode_key(72),
	INSERT = scancode_key(73),
	HOME = scancode_key(74),
	PAGE_UP = scancode_key(75),
	END = scancode_key(77),
	PAGE_DOWN = scancode_key(78),
	RIGHT = scancode_key(79),
	LEFT = scancode_key(80),
	DOWN = scancode_key(81),
	UP = scancode_key(82),
	KP_ENTER = scancode_key(88),
	CTRL = scancode_key(224),
	SHIFT = scancode_key(225),
	ALT = scancode_key(226),
	META = scancode_key(227),
	RIGHT_CTRL = scancode_key(228),
	RIGHT_SHIFT = scancode_key(229),
	RIGHT_ALT = scancode_key(230),
	RIGHT_META = scancode_key(231),
	BACK = scancode_key(270), // a phone's back button
};
} // namespace key

enum class MouseButton : int {
	NONE = 0,
	LEFT = 1,
	RIGHT = 2,
	MIDDLE = 3,
	WHEEL_UP = 4, // the wheel arrives as a press and a release of these four
	WHEEL_DOWN = 5,
	WHEEL_LEFT = 6,
	WHEEL_RIGHT = 7,
	XBUTTON1 = 8,
	XBUTTON2 = 9,
};

// Gamepad buttons and axes in the layout of SDL's game controller database
// (an Xbox pad: A at the bottom, B at the right).
enum class JoyButton : int {
	INVALID = -1,
	A = 0, B, X, Y, BACK, GUIDE, START, LEFT_STICK, RIGHT_STICK, LEFT_SHOULDER, RIGHT_SHOULDER,
	DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT, MISC1, PADDLE1, PADDLE2, PADDLE3, PADDLE4, TOUCHPAD,
	MAX,
};
// Sticks run from -1 to 1 (left/up negative), triggers from 0 to 1.
enum class JoyAxis : int { INVALID = -1, LEFT_X = 0, LEFT_Y, RIGHT_X, RIGHT_Y, TRIGGER_LEFT, TRIGGER_RIGHT, MAX };

// What matching an event against one binding of an action gives.
struct ActionMatch {
	bool matched = false;
	bool pressed = false;
	float strength = 0.0f;     // 0..1 after the action's dead zone
	float raw_strength = 0.0f; // 0..1 before it
};

// Base of every input event the tree delivers to `_input`, the GUI and
// `_unhandled_input`. The device layer makes the concrete kinds below.
// Setting `handled` stops the delivery.
//
// The is_action* questions are answered by the input map of the installed
// `Input` (Input::current()); with none installed they answer false.
class InputEvent : public Object {
	ENGINE_OBJECT(InputEvent, Object)
public:
	// Bindings with this device match events of every device.
	static constexpr int ALL_DEVICES = -1;

	int device = 0;
	bool handled = false;

	// True when this event presses or releases `action`.
	virtual bool is_action(std::string_view action) const;
	// A press of `action` (echoes of a held key count only with `allow_echo`).
	virtual bool is_action_pressed(std::string_view action, bool allow_echo = false) const;
	virtual bool is_action_released(std::string_view action) const;
	// How far this event pushes `action` (0 when it does not match).
	float get_action_strength(std::string_view action) const;
	virtual bool is_pressed() const { return false; }
	virtual bool is_echo() const { return false; }

	// Matches this event against `binding`, an event stored in an action
	// (devices included), with the action's dead zone.
	virtual ActionMatch action_match(const InputEvent& binding, float dead_zone) const {
		(void)binding;
		(void)dead_zone;
		return {};
	}
	// A copy of the same kind and fields; `handled` starts false again.
	virtual std::unique_ptr<InputEvent> duplicate() const {
		auto copy = std::make_unique<InputEvent>();
		copy->device = device;
		return copy;
	}
	// For logs and menus: "Key Enter", "Joypad button 0".
	virtual std::string as_text() const { return "InputEvent"; }

protected:
	bool _device_matches(const InputEvent& binding) const {
		return binding.device == ALL_DEVICES || binding.device == device;
	}
	template <class T>
	std::unique_ptr<InputEvent> _copy(const T& self) const {
		auto copy = std::make_unique<T>();
		copy->_assign_fields(self);
		return copy;
	}
};

// Keyboard. `keycode` follows the user's layout, `physical_keycode` names the
// key by its place on a US keyboard; a binding matches on whichever it sets.
class InputEventKey final : public InputEvent {
	ENGINE_OBJECT(InputEventKey, InputEvent)
public:
	int keycode = key::NONE;
	int physical_keycode = key::NONE;
	bool pressed = false;
	bool echo = false; // repeated by the system while held
	bool shift = false;
	bool ctrl = false;
	bool alt = false;
	bool meta = false;

	InputEventKey() = default;
	InputEventKey(int keycode_, bool pressed_) : keycode(keycode_), pressed(pressed_) {}
	static std::unique_ptr<InputEventKey> make(int keycode, bool pressed, int device = 0) {
		auto event = std::make_unique<InputEventKey>(keycode, pressed);
		event->device = device;
		return event;
	}

	bool is_pressed() const override { return pressed; }
	bool is_echo() const override { return echo; }
	ActionMatch action_match(const InputEvent& binding, float dead_zone) const override;
	std::unique_ptr<InputEvent> duplicate() const override { return _copy(*this); }
	std::string as_text() const override;
	void _assign_fields(const InputEventKey& other);
};

class InputEventMouse : public InputEvent {
	ENGINE_OBJECT(InputEventMouse, InputEvent)
public:
	Vector2 position; // in base coordinates (what the game draws in)
};

// A mouse button, or one notch of the wheel (a press and a release, with
// `factor` the size of the notch).
class InputEventMouseButton final : public InputEventMouse {
	ENGINE_OBJECT(InputEventMouseButton, InputEventMouse)
public:
	MouseButton button_index = MouseButton::NONE;
	bool pressed = false;
	bool double_click = false;
	double factor = 1.0;

	InputEventMouseButton() = default;
	InputEventMouseButton(MouseButton button, bool pressed_) : button_index(button), pressed(pressed_) {}
	static std::unique_ptr<InputEventMouseButton> make(MouseButton button, bool pressed, Vector2 position = {}) {
		auto event = std::make_unique<InputEventMouseButton>(button, pressed);
		event->position = position;
		return event;
	}

	bool is_pressed() const override { return pressed; }
	ActionMatch action_match(const InputEvent& binding, float dead_zone) const override;
	std::unique_ptr<InputEvent> duplicate() const override { return _copy(*this); }
	std::string as_text() const override;
	void _assign_fields(const InputEventMouseButton& other);
};

class InputEventMouseMotion final : public InputEventMouse {
	ENGINE_OBJECT(InputEventMouseMotion, InputEventMouse)
public:
	Vector2 relative; // movement since the last motion, base coordinates

	std::unique_ptr<InputEvent> duplicate() const override { return _copy(*this); }
	std::string as_text() const override;
	void _assign_fields(const InputEventMouseMotion& other);
};

// `device` is the joypad's device number (see InputDevices).
class InputEventJoypadButton final : public InputEvent {
	ENGINE_OBJECT(InputEventJoypadButton, InputEvent)
public:
	JoyButton button_index = JoyButton::INVALID;
	bool pressed = false;

	InputEventJoypadButton() = default;
	InputEventJoypadButton(JoyButton button, bool pressed_) : button_index(button), pressed(pressed_) {}
	static std::unique_ptr<InputEventJoypadButton> make(JoyButton button, bool pressed, int device) {
		auto event = std::make_unique<InputEventJoypadButton>(button, pressed);
		event->device = device;
		return event;
	}

	bool is_pressed() const override { return pressed; }
	ActionMatch action_match(const InputEvent& binding, float dead_zone) const override;
	std::unique_ptr<InputEvent> duplicate() const override { return _copy(*this); }
	std::string as_text() const override;
	void _assign_fields(const InputEventJoypadButton& other);
};

// A gamepad axis moved. As a binding, the sign of `axis_value` gives the
// direction (-1: left/up, 1: right/down); the event then presses the action
// while the axis is pushed that way at least the dead zone, and releases it
// when it comes back or goes the other way.
class InputEventJoypadMotion final : public InputEvent {
	ENGINE_OBJECT(InputEventJoypadMotion, InputEvent)
public:
	JoyAxis axis = JoyAxis::INVALID;
	float axis_value = 0.0f;

	InputEventJoypadMotion() = default;
	InputEventJoypadMotion(JoyAxis axis_, float value) : axis(axis_), axis_value(value) {}
	static std::unique_ptr<InputEventJoypadMotion> make(JoyAxis axis, float value, int device) {
		auto event = std::make_unique<InputEventJoypadMotion>(axis, value);
		event->device = device;
		return event;
	}

	bool is_pressed() const override { return axis_value != 0.0f; }
	ActionMatch action_match(const InputEvent& binding, float dead_zone) const override;
	std::unique_ptr<InputEvent> duplicate() const override { return _copy(*this); }
	std::string as_text() const override;
	void _assign_fields(const InputEventJoypadMotion& other);
};

// A made-up press or release of an action by name, fed into the input
// system (Input::parse_input_event) and delivered like a real event. It
// changes the action's state for its own `device` only.
class InputEventAction final : public InputEvent {
	ENGINE_OBJECT(InputEventAction, InputEvent)
public:
	std::string action;
	bool pressed = false;
	float strength = 1.0f;

	InputEventAction() = default;
	InputEventAction(std::string action_, bool pressed_, int device_ = 0) : action(std::move(action_)), pressed(pressed_) {
		device = device_;
	}
	static std::unique_ptr<InputEventAction> make(std::string action, bool pressed, int device = 0) {
		return std::make_unique<InputEventAction>(std::move(action), pressed, device);
	}

	bool is_pressed() const override { return pressed; }
	// An action event is its own action: it needs no entry in the input map.
	bool is_action(std::string_view name) const override { return name == action; }
	bool is_action_pressed(std::string_view name, bool allow_echo = false) const override;
	bool is_action_released(std::string_view name) const override { return name == action && !pressed; }
	ActionMatch action_match(const InputEvent& binding, float dead_zone) const override;
	std::unique_ptr<InputEvent> duplicate() const override { return _copy(*this); }
	std::string as_text() const override;
	void _assign_fields(const InputEventAction& other);
};

} // namespace engine
