#pragma once

#include "engine/core/input_event.h"
#include "engine/core/math.h"

#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace engine {

class Input;
class InputDevices;

// A gamepad plugged in or pulled out.
struct JoypadChange {
	int device = 0;
	bool connected = false;
	std::string name; // empty on disconnection
};

// What the window reported since the last poll: the window's own news, which
// the main loop acts on, and the input events for the game, in order.
struct FrameEvents {
	bool quit_requested = false;    // the close button, or the system asked the program to end
	bool focus_lost = false;        // the window lost the keyboard focus (the game may pause)
	bool focus_gained = false;
	bool back_requested = false;    // a phone's back button
	bool escape_pressed = false;    // Escape went down (repeats from holding it are ignored)
	bool fullscreen_pressed = false; // F11 or Alt+Enter went down
	bool resized = false;           // the window changed size; the logical size still holds

	std::vector<std::unique_ptr<InputEvent>> input;
	std::vector<JoypadChange> joypads;

	// Only the window's own news; input is not counted.
	bool any() const {
		return quit_requested || focus_lost || focus_gained || back_requested || escape_pressed ||
				fullscreen_pressed || resized;
	}
};

// Drains SDL's event queue once a frame and turns it into our events: keys
// (device 0), mouse buttons, wheel notches and motion in base coordinates
// (the renderer's logical size maps them), gamepads through `devices` with
// their device numbers. Needs an SdlContext with video; without `devices`
// gamepads are ignored.
class EventPump {
public:
	EventPump() = default;
	explicit EventPump(InputDevices* devices) : _devices(devices) {}

	FrameEvents poll();
	// Adds what one SDL event means to `events`.
	void translate(const SDL_Event& event, FrameEvents& events);

	// Hands a frame's input to `input`: gamepad changes first, then the
	// events in order (queued: flush them into the tree). A lost focus lets
	// go of everything held, so no key stays down while the game is away.
	static void feed(FrameEvents& events, Input& input);

	// SDL's scan code as a key code of a US keyboard (InputEventKey::physical_keycode).
	static int physical_key(int scancode);

private:
	InputDevices* _devices = nullptr;
	Vector2 _mouse_position;
};

} // namespace engine
