#pragma once

#include "engine/sdl/pixel_coverage.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// What is kept of an uploaded picture, an SDL texture's user data (see
// Texture): where it shows and, for a software renderer, its straight (not
// premultiplied) ARGB8888 pixels for SoftwareBlitter.
class TexturePixels {
public:
	// Pixels are kept only when asked and the surface is ARGB8888 or
	// ABGR8888 without a colour key (what SDL uploads as it is).
	TexturePixels(SDL_Surface* surface, bool keep_pixels);
	~TexturePixels();
	TexturePixels(const TexturePixels&) = delete;
	TexturePixels& operator=(const TexturePixels&) = delete;

	static const TexturePixels* of(SDL_Texture* texture);
	// Bytes of kept pixels of every live picture.
	static std::size_t kept_bytes();

	const PixelCoverage& coverage() const { return _coverage; }
	// Rows of width() pixels; empty when none are kept.
	const std::vector<std::uint32_t>& pixels() const { return *_pixels; }
	// The same pixels, for a copy drawn later that must keep them (the texture may go first).
	const std::shared_ptr<const std::vector<std::uint32_t>>& shared_pixels() const { return _pixels; }
	int width() const { return _width; }
	int height() const { return _height; }
	// The SDL texture's own pixel format (SDL picks its blitters by it).
	std::uint32_t texture_format() const { return _texture_format; }
	void set_texture_format(std::uint32_t format) { _texture_format = format; }

private:
	PixelCoverage _coverage;
	std::shared_ptr<const std::vector<std::uint32_t>> _pixels;
	int _width = 0;
	int _height = 0;
	std::uint32_t _texture_format = 0;
};

} // namespace engine
