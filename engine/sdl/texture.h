#pragma once

#include "engine/sdl/rgba8.h"

#include <memory>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class PixelCoverage;
class TexturePixels;

// Owns one SDL_Texture. A texture belongs to the renderer that made it and
// must be destroyed before that renderer (SDL frees a renderer's textures with
// it). Movable, not copyable; an empty Texture draws nothing.
class Texture {
public:
	Texture();
	// Takes ownership of `texture` (may be null).
	explicit Texture(SDL_Texture* texture);
	~Texture();
	Texture(Texture&& other) noexcept;
	Texture& operator=(Texture&& other) noexcept;
	Texture(const Texture&) = delete;
	Texture& operator=(const Texture&) = delete;

	// Uploads `surface` (left owned by the caller); an empty Texture and a log line on failure.
	static Texture from_surface(SDL_Renderer* renderer, SDL_Surface* surface);

	bool is_valid() const { return _texture != nullptr; }
	explicit operator bool() const { return is_valid(); }
	PixelSize size() const { return _size; }
	// Where the uploaded picture shows (see PixelCoverage::of); null for a
	// texture not made from a surface.
	const PixelCoverage* coverage() const;
	// What is kept of the uploaded picture, the SDL texture's user data;
	// null for a texture not made from a surface.
	const TexturePixels* pixels() const { return _picture.get(); }
	// Every pixel of the uploaded surface is fully opaque: drawn without a
	// see-through tint it may be copied instead of blended.
	bool is_opaque() const { return _opaque; }
	SDL_Texture* sdl_texture() const { return _texture; }

	// Draws the texture unscaled with its top-left corner at (x, y), in the
	// renderer's logical coordinates.
	void draw(SDL_Renderer* renderer, int x, int y) const;
	// Draws it centred on (centre_x, centre_y).
	void draw_centred(SDL_Renderer* renderer, int centre_x, int centre_y) const;

private:
	void _destroy();
	SDL_Texture* _texture = nullptr;
	PixelSize _size;
	bool _opaque = false;
	std::unique_ptr<TexturePixels> _picture;
};

} // namespace engine
