/*
 * Turns SDL's event queue into one FrameEvents per poll, then hands that batch to Input. Window
 * and shortcut events become flags, controllers coming and going become a list of changes, and
 * keys, mouse and controller input become event objects in arrival order. The pump remembers the
 * last mouse position between events and reaches controllers through _devices, ignoring them when
 * it is null. Call poll first and feed afterwards; feed empties the input list.
 */
#include "engine/sdl/event_pump.h"

#include "engine/core/input.h"
#include "engine/sdl/input_devices.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

// Our key codes are SDL's; these few stand for the rest.
constexpr bool same(int ours, int sdl) { return ours == sdl; }
// on_key passes SDL's key code on unconverted, so the build has to stop if the two sets differ.
static_assert(same(key::ENTER, SDLK_RETURN) && same(key::ESCAPE, SDLK_ESCAPE) && same(key::A, SDLK_a) && same(key::KEY_0, SDLK_0));
static_assert(same(key::F1, SDLK_F1) && same(key::F12, SDLK_F12) && same(key::UP, SDLK_UP) && same(key::PAGE_DOWN, SDLK_PAGEDOWN));
static_assert(same(key::INSERT, SDLK_INSERT) && same(key::DELETE, SDLK_DELETE) && same(key::END, SDLK_END));
static_assert(same(key::KP_ENTER, SDLK_KP_ENTER) && same(key::SHIFT, SDLK_LSHIFT) && same(key::RIGHT_META, SDLK_RGUI));
static_assert(same(key::BACK, SDLK_AC_BACK) && same(key::COMMA, SDLK_COMMA) && same(key::PERIOD, SDLK_PERIOD));
// Controller buttons and axes are converted by a plain cast in translate, which relies on the
// numbering being equal.
static_assert(static_cast<int>(JoyButton::A) == SDL_CONTROLLER_BUTTON_A &&
		static_cast<int>(JoyButton::DPAD_RIGHT) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT &&
		static_cast<int>(JoyButton::TOUCHPAD) == SDL_CONTROLLER_BUTTON_TOUCHPAD);
static_assert(static_cast<int>(JoyAxis::LEFT_X) == SDL_CONTROLLER_AXIS_LEFTX &&
		static_cast<int>(JoyAxis::TRIGGER_RIGHT) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

namespace {
void on_key(const SDL_KeyboardEvent& key_event, FrameEvents& events) {
	const bool pressed = key_event.type == SDL_KEYDOWN;
	SDL_Keycode code = key_event.keysym.sym;
	// Flags are raised on the first press only, so holding F11 does not ask for fullscreen again
	// and again. The key still goes on as an ordinary input event below.
	if (pressed && key_event.repeat == 0) {
		if (code == SDLK_ESCAPE) {
			events.escape_pressed = true;
		} else if (code == SDLK_F11 ||
				((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key_event.keysym.mod & KMOD_ALT))) {
			events.fullscreen_pressed = true;
		} else if (code == SDLK_AC_BACK) {
			events.back_requested = true;
		}
	}
	// The key code follows the keyboard layout and the physical one follows the position: the key
	// labelled A on an AZERTY keyboard gives 'a' here and 'q' as its physical key.
	auto event = std::make_unique<InputEventKey>(code, pressed);
	event->physical_keycode = EventPump::physical_key(key_event.keysym.scancode);
	event->echo = key_event.repeat != 0;
	const Uint16 mod = key_event.keysym.mod;
	event->shift = (mod & KMOD_SHIFT) != 0;
	event->ctrl = (mod & KMOD_CTRL) != 0;
	event->alt = (mod & KMOD_ALT) != 0;
	event->meta = (mod & KMOD_GUI) != 0;
	events.input.push_back(std::move(event));
}

MouseButton mouse_button(Uint8 button) {
	switch (button) {
	case SDL_BUTTON_LEFT: return MouseButton::LEFT;
	case SDL_BUTTON_MIDDLE: return MouseButton::MIDDLE;
	case SDL_BUTTON_RIGHT: return MouseButton::RIGHT;
	case SDL_BUTTON_X1: return MouseButton::XBUTTON1;
	case SDL_BUTTON_X2: return MouseButton::XBUTTON2;
	default: return MouseButton::NONE;
	}
}

// A wheel is never held down, so each scroll is a press followed at once by its release. Three
// notches arriving together make one such pair with factor 3, not three pairs.
void wheel_notch(MouseButton button, double factor, Vector2 position, FrameEvents& events) {
	for (bool pressed : {true, false}) {
		auto event = InputEventMouseButton::make(button, pressed, position);
		event->factor = factor;
		events.input.push_back(std::move(event));
	}
}

void on_window_event(const SDL_WindowEvent& window, FrameEvents& events) {
	switch (window.event) {
	case SDL_WINDOWEVENT_CLOSE:
		events.quit_requested = true;
		break;
	// Losing and regaining focus within one poll sets both flags; their order is not recorded.
	case SDL_WINDOWEVENT_FOCUS_LOST:
		events.focus_lost = true;
		break;
	case SDL_WINDOWEVENT_FOCUS_GAINED:
		events.focus_gained = true;
		break;
	// SDL sends this one for size changes made by the program as well as by the user.
	case SDL_WINDOWEVENT_SIZE_CHANGED:
		events.resized = true;
		break;
	default:
		break;
	}
}

// The range of Sint16 is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it
// back.
float axis_value(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }
} // namespace

// Names a key by its position, using the character found there on a US layout, whatever layout is
// active.
int EventPump::physical_key(int scancode) {
	if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
		return 'a' + (scancode - SDL_SCANCODE_A);
	}
	// SDL numbers the digit row 1 to 9 and then 0, so 0 cannot join this range and has its own
	// case below.
	if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
		return '1' + (scancode - SDL_SCANCODE_1);
	}
	switch (scancode) {
	case SDL_SCANCODE_0: return '0';
	case SDL_SCANCODE_RETURN: return key::ENTER;
	case SDL_SCANCODE_ESCAPE: return key::ESCAPE;
	case SDL_SCANCODE_BACKSPACE: return key::BACKSPACE;
	case SDL_SCANCODE_TAB: return key::TAB;
	case SDL_SCANCODE_SPACE: return key::SPACE;
	case SDL_SCANCODE_MINUS: return key::MINUS;
	case SDL_SCANCODE_EQUALS: return key::EQUAL;
	case SDL_SCANCODE_LEFTBRACKET: return key::BRACKET_LEFT;
	case SDL_SCANCODE_RIGHTBRACKET: return key::BRACKET_RIGHT;
	case SDL_SCANCODE_BACKSLASH: return key::BACKSLASH;
	case SDL_SCANCODE_SEMICOLON: return key::SEMICOLON;
	case SDL_SCANCODE_APOSTROPHE: return key::APOSTROPHE;
	case SDL_SCANCODE_GRAVE: return key::QUOTE_LEFT;
	case SDL_SCANCODE_COMMA: return key::COMMA;
	case SDL_SCANCODE_PERIOD: return key::PERIOD;
	case SDL_SCANCODE_SLASH: return key::SLASH;
	case SDL_SCANCODE_DELETE: return key::DELETE;
	case SDL_SCANCODE_UNKNOWN: return key::NONE;
	default: return key::scancode_key(scancode);
	}
}

// Empties the queue, so everything waiting lands in one batch. SDL expects polling on the thread
// that set up video.
FrameEvents EventPump::poll() {
	FrameEvents events;
	SDL_Event event;
	while (SDL_PollEvent(&event) != 0) {
		translate(event, events);
	}
	return events;
}

void EventPump::translate(const SDL_Event& event, FrameEvents& events) {
	switch (event.type) {
	case SDL_QUIT:
		events.quit_requested = true;
		break;
	case SDL_KEYDOWN:
	case SDL_KEYUP:
		on_key(event.key, events);
		break;
	case SDL_WINDOWEVENT:
		on_window_event(event.window, events);
		break;
	case SDL_MOUSEMOTION: {
		auto motion = std::make_unique<InputEventMouseMotion>();
		motion->position = Vector2(event.motion.x, event.motion.y);
		motion->relative = Vector2(event.motion.xrel, event.motion.yrel);
		// Kept for wheel events, whose x and y are scroll amounts and not a position.
		_mouse_position = motion->position;
		events.input.push_back(std::move(motion));
		break;
	}
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP: {
		MouseButton button = mouse_button(event.button.button);
		// Buttons without a counterpart are dropped before they touch the remembered position.
		if (button == MouseButton::NONE) {
			break;
		}
		_mouse_position = Vector2(event.button.x, event.button.y);
		auto press = InputEventMouseButton::make(button, event.type == SDL_MOUSEBUTTONDOWN, _mouse_position);
		// SDL counts quick clicks in a row, so the third of a triple click (clicks = 3) is marked
		// too. A release never is.
		press->double_click = press->pressed && event.button.clicks >= 2;
		events.input.push_back(std::move(press));
		break;
	}
	case SDL_MOUSEWHEEL: {
		// With flipped ("natural") scrolling SDL reports the opposite signs; negating them makes
		// positive y mean up and positive x mean right again.
		const bool flipped = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
		int y = flipped ? -event.wheel.y : event.wheel.y;
		int x = flipped ? -event.wheel.x : event.wheel.x;
		// One event may scroll on both axes, in which case it yields two press and release pairs.
		if (y != 0) {
			wheel_notch(y > 0 ? MouseButton::WHEEL_UP : MouseButton::WHEEL_DOWN, std::abs(y), _mouse_position, events);
		}
		if (x != 0) {
			wheel_notch(x > 0 ? MouseButton::WHEEL_RIGHT : MouseButton::WHEEL_LEFT, std::abs(x), _mouse_position,
					events);
		}
		break;
	}
	case SDL_CONTROLLERDEVICEADDED:
		if (_devices) {
			// On arrival `which` is SDL's index in the device list, while on removal and in button
			// and axis events it is the instance id. The two are not interchangeable, hence open
			// takes one and close and device_of take the other.
			int device = _devices->open(event.cdevice.which);
			if (device >= 0) {
				events.joypads.push_back(JoypadChange{device, true, _devices->name_of(device)});
			}
		}
		break;
	case SDL_CONTROLLERDEVICEREMOVED:
		if (_devices) {
			int device = _devices->close(event.cdevice.which);
			// A negative number means there is no device to report, and the change is left out.
			if (device >= 0) {
				events.joypads.push_back(JoypadChange{device, false, {}});
			}
		}
		break;
	case SDL_CONTROLLERBUTTONDOWN:
	case SDL_CONTROLLERBUTTONUP: {
		int device = _devices ? _devices->device_of(event.cbutton.which) : -1;
		// The bound is checked before the cast, so a button SDL knows but JoyButton lacks is
		// ignored.
		if (device >= 0 && event.cbutton.button < static_cast<Uint8>(JoyButton::MAX)) {
			events.input.push_back(InputEventJoypadButton::make(static_cast<JoyButton>(event.cbutton.button),
					event.type == SDL_CONTROLLERBUTTONDOWN, device));
		}
		break;
	}
	case SDL_CONTROLLERAXISMOTION: {
		int device = _devices ? _devices->device_of(event.caxis.which) : -1;
		if (device >= 0 && event.caxis.axis < static_cast<Uint8>(JoyAxis::MAX)) {
			events.input.push_back(InputEventJoypadMotion::make(static_cast<JoyAxis>(event.caxis.axis),
					axis_value(event.caxis.value), device));
		}
		break;
	}
	default:
		break;
	}
}

// Connections are applied first, so that Input knows a new controller before its first button
// event arrives.
void EventPump::feed(FrameEvents& events, Input& input) {
	for (const JoypadChange& change : events.joypads) {
		input.update_joy_connection(change.device, change.connected, change.name);
	}
	// Runs before this batch's input is parsed, so it acts on what earlier batches left pressed.
	if (events.focus_lost) {
		input.release_pressed_events();
	}
	for (auto& event : events.input) {
		input.parse_input_event(std::move(event));
	}
	// The entries were moved from and must not be parsed again. Flags and joypad changes stay for
	// the caller to read.
	events.input.clear();
}

} // namespace engine
