#include "engine/sdl/texture.h"

#include "engine/core/log.h"

#include <SDL.h>

#include <string>
#include <utility>

namespace engine {

Texture::Texture(SDL_Texture* texture) : _texture(texture) {
	if (_texture && SDL_QueryTexture(_texture, nullptr, nullptr, &_size.width, &_size.height) != 0) {
		log_warning(std::string("Texture: cannot read the size: ") + SDL_GetError());
	}
}

Texture::~Texture() { _destroy(); }

Texture::Texture(Texture&& other) noexcept
		: _texture(std::exchange(other._texture, nullptr)), _size(std::exchange(other._size, {})) {}

Texture& Texture::operator=(Texture&& other) noexcept {
	if (this != &other) {
		_destroy();
		_texture = std::exchange(other._texture, nullptr);
		_size = std::exchange(other._size, {});
	}
	return *this;
}

void Texture::_destroy() {
	if (_texture) {
		SDL_DestroyTexture(_texture);
		_texture = nullptr;
	}
	_size = {};
}

Texture Texture::from_surface(SDL_Renderer* renderer, SDL_Surface* surface) {
	if (!renderer || !surface) {
		log_error("Texture: no renderer or no surface to upload");
		return Texture();
	}
	SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
	if (!texture) {
		log_error(std::string("Texture: cannot upload a surface: ") + SDL_GetError());
		return Texture();
	}
	SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
	return Texture(texture);
}

void Texture::draw(SDL_Renderer* renderer, int x, int y) const {
	if (!_texture || !renderer) {
		return;
	}
	SDL_Rect target{x, y, _size.width, _size.height};
	if (SDL_RenderCopy(renderer, _texture, nullptr, &target) != 0) {
		log_warning(std::string("Texture: cannot draw: ") + SDL_GetError());
	}
}

void Texture::draw_centred(SDL_Renderer* renderer, int centre_x, int centre_y) const {
	draw(renderer, centre_x - _size.width / 2, centre_y - _size.height / 2);
}

} // namespace engine
