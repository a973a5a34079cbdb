#include "engine/sdl/window.h"

#include "engine/core/log.h"
#include "engine/sdl/offscreen.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <thread>

namespace engine {

namespace {
void log_sdl_error(const std::string& what) { log_error("Window: " + what + ": " + SDL_GetError()); }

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
	double scale = std::min(static_cast<double>(usable.width) / wanted.width,
			static_cast<double>(usable.height) / wanted.height);
	return {std::max(1, static_cast<int>(wanted.width * scale)), std::max(1, static_cast<int>(wanted.height * scale))};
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
	if (settings.fullscreen) {
		flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
	}
	SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
			size.width, size.height, flags);
	if (!window) {
		log_sdl_error("cannot open a window");
		return nullptr;
	}
	SDL_Renderer* renderer = create_renderer(window, settings.vsync);
	if (!renderer) {
		SDL_DestroyWindow(window);
		return nullptr;
	}
	if (SDL_RenderSetLogicalSize(renderer, settings.base_size.width, settings.base_size.height) != 0) {
		log_sdl_error("cannot set the logical size");
	}
	SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
	return std::unique_ptr<Window>(new Window(window, renderer, settings));
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, const Settings& settings)
		: _window(window), _renderer(renderer), _base_size(settings.base_size), _fullscreen(settings.fullscreen),
		  _vsync(settings.vsync) {
	set_max_fps(settings.max_fps);
}

Window::~Window() {
	SDL_DestroyRenderer(_renderer);
	SDL_DestroyWindow(_window);
}

void Window::clear(Rgba8 colour) {
	SDL_SetRenderDrawColor(_renderer, colour.r, colour.g, colour.b, colour.a);
	if (SDL_RenderClear(_renderer) != 0) {
		log_sdl_error("cannot clear");
	}
}

void Window::present() {
	SDL_RenderPresent(_renderer);
	if (_max_fps > 0) {
		Clock::time_point now = Clock::now();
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
	auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / max_fps));
	Clock::time_point next = due + period;
	// A frame that ran late starts a new rhythm instead of rushing to catch up.
	return next < now ? now : next;
}

void Window::set_max_fps(int fps) {
	_max_fps = std::max(0, fps);
	_frame_due = Clock::now();
}

bool Window::save_screenshot(const std::string& path) const { return Offscreen::save_renderer_png(_renderer, path); }

void Window::set_fullscreen(bool fullscreen) {
	if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
		log_sdl_error(fullscreen ? "cannot go full screen" : "cannot leave full screen");
		return;
	}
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
	SDL_RenderWindowToLogical(_renderer, window_x, window_y, &base_x, &base_y);
}

PixelSize Window::size() const {
	PixelSize result;
	SDL_GetWindowSize(_window, &result.width, &result.height);
	return result;
}

} // namespace engine
