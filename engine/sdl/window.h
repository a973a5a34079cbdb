#pragma once

#include "engine/sdl/rgba8.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

// The game's one window and the renderer that draws into it. The game draws
// in base-size coordinates (1920x1080 by default) whatever the window's real
// size; the renderer scales and letterboxes. Made after the SdlContext (with
// video) and destroyed before it; every texture made with renderer() must be
// destroyed before the window.
class Window {
public:
	struct Settings {
		std::string title = "Arena";
		PixelSize base_size{1920, 1080}; // the coordinates the game draws in
		PixelSize size{1280, 720};       // wished window size, shrunk to fit the screen
		bool resizable = true;
		bool fullscreen = false;         // borderless, at the desktop's resolution
		bool vsync = true;
	};

	// Opens the window; null, with the reason logged, when SDL cannot.
	static std::unique_ptr<Window> open(const Settings& settings);
	~Window();
	Window(const Window&) = delete;
	Window& operator=(const Window&) = delete;

	// The largest size of `wanted`'s shape that fits in `usable` (what the
	// screen leaves free); `wanted` itself when it fits or `usable` is unknown.
	static PixelSize fit_to_screen(PixelSize wanted, PixelSize usable);

	void clear(Rgba8 colour);
	void present();

	bool is_fullscreen() const { return _fullscreen; }
	void set_fullscreen(bool fullscreen);
	void toggle_fullscreen() { set_fullscreen(!_fullscreen); }
	bool vsync() const { return _vsync; }
	void set_vsync(bool vsync);

	PixelSize base_size() const { return _base_size; }
	PixelSize size() const; // the window's size in screen coordinates
	SDL_Renderer* renderer() const { return _renderer; }
	SDL_Window* sdl_window() const { return _window; }

private:
	Window(SDL_Window* window, SDL_Renderer* renderer, const Settings& settings);
	SDL_Window* _window;
	SDL_Renderer* _renderer;
	PixelSize _base_size;
	bool _fullscreen;
	bool _vsync;
};

} // namespace engine
