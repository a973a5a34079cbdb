#include "engine/sdl/sdl_image_size_source.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

std::optional<Vector2> SdlImageSizeSource::image_size(const std::string& file) {
	SDL_Surface* surface = IMG_Load(file.c_str());
	if (!surface) {
		return std::nullopt;
	}
	Vector2 size{static_cast<double>(surface->w), static_cast<double>(surface->h)};
	SDL_FreeSurface(surface);
	return size;
}

} // namespace engine
