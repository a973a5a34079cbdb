#pragma once

#include "engine/sdl/rgba8.h"

#include <chrono>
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
		int max_fps = 0;                 // frame-rate cap; 0 for none (vsync alone)
	};

	// Opens the window; null, with the reason logged, when SDL cannot.
	static std::unique_ptr<Window> open(const Settings& settings);
	~Window();
	Window(const Window&) = delete;
	Window& operator=(const Window&) = delete;

	// The largest size of `wanted`'s shape that fits in `usable` (what the
	// screen leaves free); `wanted` itself when it fits or `usable` is unknown.
	static PixelSize fit_to_screen(PixelSize wanted, PixelSize usable);

	// Where the base-size picture goes in an output of `output` pixels: as
	// large as fits with its shape kept, centred, bars on the two sides left
	// over. Whole pixels; `scale` is output pixels per base unit.
	struct Letterbox {
		int x = 0, y = 0, width = 0, height = 0;
		double scale = 1.0;
	};
	static Letterbox letterbox(PixelSize base, PixelSize output);
	// A point of the output in base coordinates (outside the base size on the bars).
	static void output_to_base(const Letterbox& box, double x, double y, float& base_x, float& base_y);

	void clear(Rgba8 colour);
	// Shows the frame, then waits out the rest of the frame time when a
	// frame-rate cap is set.
	void present();
	// Writes what has been drawn since the last present as a PNG (before
	// present(), which may leave the back buffer undefined).
	bool save_screenshot(const std::string& path) const;

	bool is_fullscreen() const { return _fullscreen; }
	void set_fullscreen(bool fullscreen);
	void toggle_fullscreen() { set_fullscreen(!_fullscreen); }
	bool vsync() const { return _vsync; }
	void set_vsync(bool vsync);
	int max_fps() const { return _max_fps; }
	// Negative values count as 0 (no cap).
	void set_max_fps(int fps);
	// When the frame after one due at `due` is due, seen at `now`: one
	// period later, or `now` when that has passed already. Pure, for tests.
	using Clock = std::chrono::steady_clock;
	static Clock::time_point next_frame_due(Clock::time_point due, Clock::time_point now, int max_fps);

	PixelSize base_size() const { return _base_size; }
	PixelSize size() const; // the window's size in screen coordinates
	// A point of the window (SDL_GetMouseState's coordinates) in base-size
	// coordinates, letterbox taken off. Mouse events already come this way.
	void window_to_base(int window_x, int window_y, float& base_x, float& base_y) const;
	SDL_Renderer* renderer() const { return _renderer; }
	SDL_Window* sdl_window() const { return _window; }

private:
	Window(SDL_Window* window, SDL_Renderer* renderer, const Settings& settings);
	SDL_Window* _window;
	SDL_Renderer* _renderer;
	PixelSize _base_size;
	bool _fullscreen;
	PixelSize _windowed_size; // given back when leaving full screen
	bool _vsync;
	int _max_fps = 0;
	Clock::time_point _frame_due{};
};

} // namespace engine
