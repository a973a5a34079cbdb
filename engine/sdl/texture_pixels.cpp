/*
 * Copies an SDL surface's pixels into memory as tightly packed ARGB8888 rows when asked to, and
 * finds that record again through the texture's user data. The constructor adds the bytes it keeps
 * to an atomic total, and the destructor takes the same number off. The buffer is not replaced in
 * between, so the two balance.
 */
#include "engine/sdl/texture_pixels.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace engine {

namespace {
std::atomic<std::size_t> kept_total{0};

bool is_kept_format(Uint32 format) { return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888; }
} // namespace

TexturePixels::TexturePixels(SDL_Surface* surface, bool keep_pixels)
		: _coverage(surface), _pixels(std::make_shared<const std::vector<std::uint32_t>>()) {
	// The lock is tried last, so an early return leaves the surface unlocked and keeps the empty
	// vector, which pixels() can still dereference.
	if (!keep_pixels || !surface || surface->w <= 0 || surface->h <= 0 || !is_kept_format(surface->format->format) ||
			SDL_HasColorKey(surface) || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) {
		return;
	}
	_width = surface->w;
	_height = surface->h;
	auto pixels = std::make_shared<std::vector<std::uint32_t>>(
			static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height));
	const bool swap = surface->format->format == SDL_PIXELFORMAT_ABGR8888;
	for (int y = 0; y < _height; ++y) {
		std::uint32_t* out = pixels->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
		std::memcpy(out, static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
				static_cast<std::size_t>(_width) * 4);
		if (swap) {
			for (int x = 0; x < _width; ++x) {
				const std::uint32_t p = out[x];
				// Swaps red and blue and leaves alpha and green in place: 0x80112233 becomes
				// 0x80332211.
				out[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
			}
		}
	}
	if (SDL_MUSTLOCK(surface)) {
		SDL_UnlockSurface(surface);
	}
	kept_total += pixels->size() * sizeof(std::uint32_t);
	_pixels = std::move(pixels);
}

TexturePixels::~TexturePixels() { kept_total -= _pixels->size() * sizeof(std::uint32_t); }

const TexturePixels* TexturePixels::of(SDL_Texture* texture) {
	return texture ? static_cast<const TexturePixels*>(SDL_GetTextureUserData(texture)) : nullptr;
}

std::size_t TexturePixels::kept_bytes() { return kept_total; }

} // namespace engine
