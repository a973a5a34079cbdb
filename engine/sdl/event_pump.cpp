#include "engine/sdl/event_pump.h"

#include <SDL.h>

namespace engine {

namespace {
void on_key_down(const SDL_KeyboardEvent& key, FrameEvents& events) {
	if (key.repeat != 0) {
		return;
	}
	SDL_Keycode code = key.keysym.sym;
	if (code == SDLK_ESCAPE) {
		events.escape_pressed = true;
	} else if (code == SDLK_F11 || ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT))) {
		events.fullscreen_pressed = true;
	}
}

void on_window_event(const SDL_WindowEvent& window, FrameEvents& events) {
	switch (window.event) {
	case SDL_WINDOWEVENT_CLOSE:
		events.quit_requested = true;
		break;
	case SDL_WINDOWEVENT_FOCUS_LOST:
		events.focus_lost = true;
		break;
	case SDL_WINDOWEVENT_FOCUS_GAINED:
		events.focus_gained = true;
		break;
	case SDL_WINDOWEVENT_SIZE_CHANGED:
		events.resized = true;
		break;
	default:
		break;
	}
}
} // namespace

FrameEvents EventPump::poll() {
	FrameEvents events;
	SDL_Event event;
	while (SDL_PollEvent(&event) != 0) {
		switch (event.type) {
		case SDL_QUIT:
			events.quit_requested = true;
			break;
		case SDL_KEYDOWN:
			on_key_down(event.key, events);
			break;
		case SDL_WINDOWEVENT:
			on_window_event(event.window, events);
			break;
		default:
			break;
		}
	}
	return events;
}

} // namespace engine
