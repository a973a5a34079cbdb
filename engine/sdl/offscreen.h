#pragma once

#include "engine/sdl/rgba8.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// A picture in memory with a software SDL renderer drawing into it: renders
// without a window or a display (tests, headless screenshots, thumbnails).
// Needs no video subsystem. Destroy every texture made with renderer()
// before this.
class Offscreen {
public:
	// Null, with the reason logged, when SDL cannot make the surface or renderer.
	static std::unique_ptr<Offscreen> create(PixelSize size);
	~Offscreen();
	Offscreen(const Offscreen&) = delete;
	Offscreen& operator=(const Offscreen&) = delete;

	SDL_Renderer* renderer() const { return _renderer; }
	SDL_Surface* surface() const { return _surface; }
	PixelSize size() const { return _size; }

	void clear(Rgba8 colour);
	// The pixel at (x, y) after every queued draw has landed; transparent
	// black outside the picture.
	Rgba8 pixel(int x, int y) const;
	// Writes the picture as a PNG, making the folders on the way; false and
	// a log line when it cannot.
	bool save_png(const std::string& path) const;

	// Writes what `renderer` shows now (a window's back buffer, before
	// presenting) as a PNG; false and a log line when it cannot.
	static bool save_renderer_png(SDL_Renderer* renderer, const std::string& path);

private:
	Offscreen(SDL_Surface* surface, SDL_Renderer* renderer, PixelSize size);
	SDL_Surface* _surface;
	SDL_Renderer* _renderer;
	PixelSize _size;
};

} // namespace engine
