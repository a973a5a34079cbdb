/*
 * Owns an SDL texture together with what is kept of the picture it was made from. from_surface()
 * uploads, notes whether the surface is opaque and hangs the TexturePixels on the SDL texture as
 * user data; draw() then copies it through SDL once queued copies are on the target.
 */
#include "engine/sdl/texture.h"

#include "engine/core/log.h"
#include "engine/sdl/software_blitter.h"
#include "engine/sdl/texture_pixels.h"

#include <SDL.h>

#include <string>
#include <utility>

namespace engine {

namespace {
// No pixel lets anything through (a surface without an alpha channel, or all alphas 255).
bool is_opaque_surface(SDL_Surface* surface) {
	// Doubtful surfaces count as not opaque: that costs only speed, as they are blended.
	const SDL_PixelFormat* format = surface->format;
	if (format->Amask == 0) {
		return format->BytesPerPixel >= 2; // palettes may hold a colour key
	}
	if (format->BytesPerPixel != 4) {
		return false;
	}
	// A colour key hides pixels whatever their alpha, so the alphas alone would not tell.
	if ((SDL_GetColorKey(surface, nullptr) == 0)) {
		return false;
	}
	if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
		return false;
	}
	bool opaque = true;
	for (int y = 0; y < surface->h && opaque; ++y) {
		const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
		for (int x = 0; x < surface->w; ++x) {
			if ((row[x] & format->Amask) != format->Amask) {
				opaque = false;
				break;
			}
		}
	}
	if (SDL_MUSTLOCK(surface)) {
		SDL_UnlockSurface(surface);
	}
	return opaque;
}
} // namespace

Texture::Texture(SDL_Texture* texture) : _texture(texture) {
	if (_texture && SDL_QueryTexture(_texture, nullptr, nullptr, &_size.width, &_size.height) != 0) {
		log_warning(std::string("Texture: cannot read the size: ") + SDL_GetError());
	}
}

Texture::Texture() = default;

const PixelCoverage* Texture::coverage() const { return _picture ? &_picture->coverage() : nullptr; }

Texture::~Texture() { _destroy(); }

// The source is left empty, so its destructor destroys nothing. The TexturePixels stays at its
// address, which keeps the SDL texture's user data valid.
Texture::Texture(Texture&& other) noexcept
		: _texture(std::exchange(other._texture, nullptr)), _size(std::exchange(other._size, {})),
		  _opaque(std::exchange(other._opaque, false)), _picture(std::move(other._picture)) {}

Texture& Texture::operator=(Texture&& other) noexcept {
	if (this != &other) {
		_destroy();
		_texture = std::exchange(other._texture, nullptr);
		_size = std::exchange(other._size, {});
		_opaque = std::exchange(other._opaque, false);
		_picture = std::move(other._picture);
	}
	return *this;
}

// The SDL texture goes before _picture, since its user data points there.
void Texture::_destroy() {
	if (_texture) {
		SDL_DestroyTexture(_texture);
		_texture = nullptr;
	}
	_size = {};
	_opaque = false;
	_picture.reset();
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
	Texture made(texture);
	made._opaque = is_opaque_surface(surface);
	// A software renderer's copies may be drawn by SoftwareBlitter, from pixels of its own.
	made._picture = std::make_unique<TexturePixels>(surface, SoftwareBlitter::is_software(renderer));
	Uint32 format = 0;
	SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
	made._picture->set_texture_format(format);
	// A bare pointer: _picture keeps ownership and must live as long as the texture.
	SDL_SetTextureUserData(texture, made._picture.get());
	return made;
}

void Texture::draw(SDL_Renderer* renderer, int x, int y) const {
	if (!_texture || !renderer) {
		return;
	}
	SDL_Rect target{x, y, _size.width, _size.height};
	// Copies still queued were asked for earlier; drawn later, they would cover this one.
	SoftwareBlitter::draw_queued(renderer);
	if (SDL_RenderCopy(renderer, _texture, nullptr, &target) != 0) {
		log_warning(std::string("Texture: cannot draw: ") + SDL_GetError());
	}
}

void Texture::draw_centred(SDL_Renderer* renderer, int centre_x, int centre_y) const {
	// Halves round down: a width of 5 starts 2 pixels left of the centre, with 2 more to its
	// right; a width of 4 also starts 2 left but has only 1 to the right.
	draw(renderer, centre_x - _size.width / 2, centre_y - _size.height / 2);
}

} // namespace engine
