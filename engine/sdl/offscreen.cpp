/*
 * Draws into a surface in memory and turns it, or what another renderer shows, into pixel values
 * and PNG files. create makes the surface and a software renderer on top of it, and the object
 * owns both. Drawing can wait in two places, SoftwareBlitter's queue and SDL's own command batch,
 * so the methods that read the surface empty the first and then the second before they look. Both
 * ways of saving end in write_png, which makes the folders.
 */
#include "engine/sdl/offscreen.h"

#include "engine/core/log.h"
#include "engine/sdl/software_blitter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

namespace engine {

namespace {
bool make_parent_dirs(const std::string& path) {
	// A bare "shot.png" has no parent and needs no folder; "out/a/shot.png" makes out and out/a.
	std::filesystem::path parent = std::filesystem::path(path).parent_path();
	if (parent.empty()) {
		return true;
	}
	// The error_code form reports a failure here instead of throwing.
	std::error_code error;
	std::filesystem::create_directories(parent, error);
	if (error) {
		log_error("Offscreen: cannot make the folder " + parent.string() + ": " + error.message());
		return false;
	}
	return true;
}

bool write_png(SDL_Surface* surface, const std::string& path) {
	if (!make_parent_dirs(path)) {
		return false;
	}
	if (IMG_SavePNG(surface, path.c_str()) != 0) {
		log_error("Offscreen: cannot write " + path + ": " + IMG_GetError());
		return false;
	}
	return true;
}
} // namespace

std::unique_ptr<Offscreen> Offscreen::create(PixelSize size) {
	if (size.width <= 0 || size.height <= 0) {
		log_error("Offscreen: a picture needs a positive size");
		return nullptr;
	}
	SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
	if (!surface) {
		log_error(std::string("Offscreen: cannot make a surface: ") + SDL_GetError());
		return nullptr;
	}
	SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
	if (!renderer) {
		log_error(std::string("Offscreen: cannot make a software renderer: ") + SDL_GetError());
		// No Offscreen owns the surface yet, so it is freed by hand.
		SDL_FreeSurface(surface);
		return nullptr;
	}
	SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
	return std::unique_ptr<Offscreen>(new Offscreen(surface, renderer, size));
}

Offscreen::Offscreen(SDL_Surface* surface, SDL_Renderer* renderer, PixelSize size)
		: _surface(surface), _renderer(renderer), _size(size) {
	SoftwareBlitter::set_target(renderer, surface); // copies may be drawn straight into the picture
}

Offscreen::~Offscreen() {
	// Undone in the reverse of the order of making: the renderer draws into the surface, so the
	// surface must outlive it.
	SoftwareBlitter::forget_target(_renderer);
	SDL_DestroyRenderer(_renderer);
	SDL_FreeSurface(_surface);
}

void Offscreen::clear(Rgba8 colour) {
	// Waiting copies are drawn first, or they could land on top of the cleared picture later.
	SoftwareBlitter::draw_queued(_renderer);
	SDL_SetRenderDrawColor(_renderer, colour.r, colour.g, colour.b, colour.a);
	SDL_RenderClear(_renderer);
}

Rgba8 Offscreen::pixel(int x, int y) const {
	SoftwareBlitter::draw_queued(_renderer);
	SDL_RenderFlush(_renderer);
	if (x < 0 || y < 0 || x >= _size.width || y >= _size.height) {
		return {0, 0, 0, 0};
	}
	if (SDL_MUSTLOCK(_surface)) {
		SDL_LockSurface(_surface);
	}
	// pitch is the length of a row in bytes and can be more than width * 4, so the row is found
	// through a byte pointer and then read as 32-bit pixels.
	const auto* row =
			reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch);
	Uint32 value = row[x];
	if (SDL_MUSTLOCK(_surface)) {
		SDL_UnlockSurface(_surface);
	}
	Rgba8 result;
	SDL_GetRGBA(value, _surface->format, &result.r, &result.g, &result.b, &result.a);
	return result;
}

bool Offscreen::save_png(const std::string& path) const {
	SoftwareBlitter::draw_queued(_renderer);
	SDL_RenderFlush(_renderer);
	return write_png(_surface, path);
}

bool Offscreen::save_renderer_png(SDL_Renderer* renderer, const std::string& path) {
	if (!renderer) {
		log_error("Offscreen: no renderer to capture");
		return false;
	}
	int width = 0, height = 0;
	if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
		log_error(std::string("Offscreen: cannot read the output size: ") + SDL_GetError());
		return false;
	}
	SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
	if (!shot) {
		log_error(std::string("Offscreen: cannot make a surface: ") + SDL_GetError());
		return false;
	}
	// No SDL_RenderFlush follows: SDL_RenderReadPixels runs SDL's own waiting commands itself.
	SoftwareBlitter::draw_queued(renderer);
	// Reading pixels ignores the logical size: the capture is the real output.
	bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
	if (!ok) {
		log_error(std::string("Offscreen: cannot read the screen: ") + SDL_GetError());
	} else {
		ok = write_png(shot, path);
	}
	SDL_FreeSurface(shot);
	return ok;
}

} // namespace engine
