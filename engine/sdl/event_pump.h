#pragma once

namespace engine {

// What the window reported since the last poll. A stand-in until the input
// layer exists: only what the main loop itself acts on.
struct FrameEvents {
	bool quit_requested = false;    // the close button, or the system asked the program to end
	bool focus_lost = false;        // the window lost the keyboard focus (the game may pause)
	bool focus_gained = false;
	bool escape_pressed = false;    // Escape went down (repeats from holding it are ignored)
	bool fullscreen_pressed = false; // F11 or Alt+Enter went down
	bool resized = false;           // the window changed size; the logical size still holds

	bool any() const {
		return quit_requested || focus_lost || focus_gained || escape_pressed || fullscreen_pressed || resized;
	}
};

// Drains SDL's event queue once a frame. Needs an SdlContext with video.
class EventPump {
public:
	FrameEvents poll();
};

} // namespace engine
