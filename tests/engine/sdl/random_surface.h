#pragma once

#include <SDL.h>

#include <cstring>
#include <memory>
#include <random>

namespace engine_test {

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// Random pixels of `format`, with many fully clear and fully opaque ones
// among them: the blitters' fast paths and their blending both get work.
inline Surface random_picture(std::mt19937& random, int width, int height, Uint32 format) {
	Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format), SDL_FreeSurface);
	std::uniform_int_distribution<int> byte(0, 255), kind(0, 3);
	for (int y = 0; y < height; ++y) {
		for (int x = 0; x < width; ++x) {
			const int k = kind(random);
			const auto alpha = static_cast<Uint8>(k == 0 ? 0 : k == 1 ? 255 : byte(random));
			const Uint32 p = SDL_MapRGBA(surface->format, static_cast<Uint8>(byte(random)),
					static_cast<Uint8>(byte(random)), static_cast<Uint8>(byte(random)), alpha);
			std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, &p, 4);
		}
	}
	return surface;
}

} // namespace engine_test
