/*
 * Opens an SDL window with a renderer that draws in base-size coordinates, paces the frames and
 * converts mouse positions. open() makes the window, then its renderer, and hands both to a Window
 * that owns them from then on. A frame runs clear(), the game's drawing, then present(), which may
 * sleep. The static helpers hold the arithmetic and touch no window; window_to_base() chains two
 * of them.
 */
#include "engine/sdl/window.h"

#include "engine/core/log.h"
#include "engine/sdl/offscreen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>

namespace engine {

namespace {
void log_sdl_error(const std::string& what) { log_error("Window: " + what + ": " + SDL_GetError()); }

// Asks for display 0, as no window exists yet to say which display it is on.
PixelSize usable_screen_size() {
	SDL_Rect bounds{};
	if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) {
		log_warning(std::string("Window: cannot read the screen size: ") + SDL_GetError());
		return {};
	}
	return {bounds.w, bounds.h};
}

SDL_Renderer* create_renderer(SDL_Window* window, bool vsync) {
	Uint32 flags = SDL_RENDERER_ACCELERATED;
	if (vsync) {
		flags |= SDL_RENDERER_PRESENTVSYNC;
	}
	if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags)) {
		return renderer;
	}
	log_warning(std::string("Window: no accelerated renderer, drawing in software: ") + SDL_GetError());
	SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
	if (!renderer) {
		log_sdl_error("cannot create a renderer");
	}
	return renderer;
}
} // namespace

PixelSize Window::fit_to_screen(PixelSize wanted, PixelSize usable) {
	if (wanted.width <= 0 || wanted.height <= 0) {
		return usable;
	}
	if (usable.width <= 0 || usable.height <= 0 || (wanted.width <= usable.width && wanted.height <= usable.height)) {
		return wanted;
	}
	// The tighter side decides: 1600x900 wanted in 800x600 gives min(0.5, 0.67) = 0.5, so 800x450.
	// Cutting off fractions keeps the result inside the usable area, and the floor of 1 keeps a
	// long, thin shape from reaching zero.
	double scale = std::min(static_cast<double>(usable.width) / wanted.width,
			static_cast<double>(usable.height) / wanted.height);
	return {std::max(1, static_cast<int>(wanted.width * scale)), std::max(1, static_cast<int>(wanted.height * scale))};
}

Window::Letterbox Window::letterbox(PixelSize base, PixelSize output) {
	Letterbox box;
	// With an empty side there is no scale to compute: the box covers the output and scale stays
	// 1.0, so output_to_base() has no zero to divide by.
	if (base.width <= 0 || base.height <= 0 || output.width <= 0 || output.height <= 0) {
		box.width = std::max(0, output.width);
		box.height = std::max(0, output.height);
		return box;
	}
	// Base 1920x1080 in an output of 1280x800: min(0.667, 0.741) = 0.667, so a box of 1280x720 at
	// x 0, y 40. The min() calls below stop rounding from passing the output's edge.
	box.scale = std::min(static_cast<double>(output.width) / base.width, static_cast<double>(output.height) / base.height);
	box.width = std::min(output.width, static_cast<int>(std::lround(base.width * box.scale)));
	box.height = std::min(output.height, static_cast<int>(std::lround(base.height * box.scale)));
	box.x = (output.width - box.width) / 2;
	box.y = (output.height - box.height) / 2;
	return box;
}

// In that box, output y 400 gives (400 - 40) / 0.667 = 540, while y 20, on the top bar, gives -30:
// points on the bars come back unclamped.
void Window::output_to_base(const Letterbox& box, double x, double y, float& base_x, float& base_y) {
	base_x = static_cast<float>((x - box.x) / box.scale);
	base_y = static_cast<float>((y - box.y) / box.scale);
}

std::unique_ptr<Window> Window::open(const Settings& settings) {
	if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
		log_error("Window: video is not started (headless, or SdlContext failed)");
		return nullptr;
	}
	// Smooth scaling from the base size to the window; set before any texture exists.
	SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

	PixelSize size = fit_to_screen(settings.size, usable_screen_size());
	Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
	if (settings.resizable) {
		flags |= SDL_WINDOW_RESIZABLE;
	}
	SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
			size.width, size.height, flags);
	if (!window) {
		log_sdl_error("cannot open a window");
		return nullptr;
	}
	SDL_Renderer* renderer = create_renderer(window, settings.vsync);
	if (!renderer) {
		// No Window owns the handle yet, so it is destroyed by hand.
		SDL_DestroyWindow(window);
		return nullptr;
	}
	if (SDL_RenderSetLogicalSize(renderer, settings.base_size.width, settings.base_size.height) != 0) {
		log_sdl_error("cannot set the logical size");
	}
	SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
	std::unique_ptr<Window> result(new Window(window, renderer, settings));
	if (settings.fullscreen) {
		result->set_fullscreen(true); // opened as a window, then sized to the screen
	}
	return result;
}

// _fullscreen starts false even when full screen is wanted, because set_fullscreen() returns early
// if the flag already matches.
Window::Window(SDL_Window* window, SDL_Renderer* renderer, const Settings& settings)
		: _window(window), _renderer(renderer), _base_size(settings.base_size), _fullscreen(false),
		  _windowed_size(settings.size), _vsync(settings.vsync) {
	set_max_fps(settings.max_fps);
}

Window::~Window() {
	SDL_DestroyRenderer(_renderer);
	SDL_DestroyWindow(_window);
}

void Window::clear(Rgba8 colour) {
	// SDL clears the whole target, so the letterbox bars take this colour too.
	SDL_SetRenderDrawColor(_renderer, colour.r, colour.g, colour.b, colour.a);
	if (SDL_RenderClear(_renderer) != 0) {
		log_sdl_error("cannot clear");
	}
}

void Window::present() {
	SDL_RenderPresent(_renderer);
	if (_max_fps > 0) {
		Clock::time_point now = Clock::now();
		// Counted from the last due time, not from now, so sleeping a little long doesn't add up
		// to drift.
		_frame_due = next_frame_due(_frame_due, now, _max_fps);
		if (_frame_due > now) {
			std::this_thread::sleep_until(_frame_due);
		}
	}
}

Window::Clock::time_point Window::next_frame_due(Clock::time_point due, Clock::time_point now, int max_fps) {
	if (max_fps <= 0) {
		return now;
	}
	// At 50 fps the period is 20 ms: after a frame due at 100 ms, the next is due at 120 if it is
	// now 105; if it is now 130, the answer is 130 and present() doesn't sleep.
	auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / max_fps));
	Clock::time_point next = due + period;
	// A frame that ran late starts a new rhythm instead of rushing to catch up.
	return next < now ? now : next;
}

void Window::set_max_fps(int fps) {
	_max_fps = std::max(0, fps);
	// Restarts the rhythm, so the first frame under a new cap is due one period from this call.
	_frame_due = Clock::now();
}

bool Window::save_screenshot(const std::string& path) const { return Offscreen::save_renderer_png(_renderer, path); }

void Window::set_fullscreen(bool fullscreen) {
	// Also protects _windowed_size: entering twice would store the screen's size as the one to
	// restore.
	if (fullscreen == _fullscreen) {
		return;
	}
	if (fullscreen) {
		// Sized to the screen first: without a window manager to do it (a
		// bare X server), the window would keep its size while the renderer
		// draws for the screen's, cut off at the window's edge.
		_windowed_size = size();
		SDL_Rect bounds{};
		if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &bounds) == 0) {
			SDL_SetWindowPosition(_window, bounds.x, bounds.y);
			SDL_SetWindowSize(_window, bounds.w, bounds.h);
		}
	}
	if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
		log_sdl_error(fullscreen ? "cannot go full screen" : "cannot leave full screen");
		return;
	}
	if (!fullscreen && _windowed_size.width > 0 && _windowed_size.height > 0) {
		SDL_SetWindowSize(_window, _windowed_size.width, _windowed_size.height);
		SDL_SetWindowPosition(_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
	}
	// Reached after SDL accepted the change, so a refused one leaves the flag as it was.
	_fullscreen = fullscreen;
}

void Window::set_vsync(bool vsync) {
	if (SDL_RenderSetVSync(_renderer, vsync ? 1 : 0) != 0) {
		log_sdl_error("cannot change vsync");
		return;
	}
	_vsync = vsync;
}

void Window::window_to_base(int window_x, int window_y, float& base_x, float& base_y) const {
	// Window points to output pixels (they differ on high-density screens), then the letterbox off.
	PixelSize output;
	SDL_GetRendererOutputSize(_renderer, &output.width, &output.height);
	const PixelSize window = size();
	// A 1280x720 window with a 2560x1440 output has ratio 2: window point (640, 360) is output
	// (1280, 720), which at scale 1.333 is base (960, 540).
	const double ratio_x = window.width > 0 ? static_cast<double>(output.width) / window.width : 1.0;
	const double ratio_y = window.height > 0 ? static_cast<double>(output.height) / window.height : 1.0;
	output_to_base(letterbox(_base_size, output), window_x * ratio_x, window_y * ratio_y, base_x, base_y);
}

PixelSize Window::size() const {
	PixelSize result;
	SDL_GetWindowSize(_window, &result.width, &result.height);
	return result;
}

} // namespace engine
