/*
 * Draws text with SDL_ttf into textures and keeps the recent ones, so a label repeated every frame
 * costs a map lookup. render_text builds a key from whatever changes the picture, makes room by
 * evicting the entry unused for longest, and calls _draw on a miss; measure keeps a separate table
 * of sizes. Both share one TTF_Font, whose outline width is state inside the font: it is set for a
 * single call and put back to 0, which the other calls count on.
 */
#include "engine/sdl/font.h"

#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <utility>

namespace engine {

namespace {
SDL_Color to_sdl(Rgba8 colour) { return SDL_Color{colour.r, colour.g, colour.b, colour.a}; }

// Owns an SDL_Surface for the length of one function.
struct SurfaceHolder {
	SDL_Surface* surface;
	explicit SurfaceHolder(SDL_Surface* s) : surface(s) {}
	// SDL_FreeSurface ignores null, so a holder of a failed render needs no check.
	~SurfaceHolder() { SDL_FreeSurface(surface); }
	SurfaceHolder(const SurfaceHolder&) = delete;
	SurfaceHolder& operator=(const SurfaceHolder&) = delete;
};
} // namespace

std::unique_ptr<Font> Font::load(const std::string& path, int point_size) {
	if (point_size <= 0) {
		log_error("Font: point size " + std::to_string(point_size) + " for " + path + " is not positive");
		return nullptr;
	}
	TTF_Font* font = TTF_OpenFont(path.c_str(), point_size);
	if (!font) {
		log_error("Font: cannot open " + path + ": " + TTF_GetError());
		return nullptr;
	}
	return std::unique_ptr<Font>(new Font(font, path, point_size));
}

Font::Font(TTF_Font* font, std::string path, int point_size)
		: _font(font), _path(std::move(path)), _point_size(point_size) {}

Font::~Font() {
	_cache.clear(); // textures first, while the font is still whole
	TTF_CloseFont(_font);
}

int Font::line_height() const { return TTF_FontHeight(_font); }

PixelSize Font::measure(std::string_view text, int outline) const {
	outline = std::max(outline, 0);
	if (text.empty()) {
		return {0, line_height() + 2 * outline};
	}
	auto& sizes = _measured[outline];
	if (auto found = sizes.find(text); found != sizes.end()) {
		return found->second;
	}
	std::string copy(text); // SDL_ttf wants a terminated string
	PixelSize size;
	TTF_SetFontOutline(_font, outline);
	int result = TTF_SizeUTF8(_font, copy.c_str(), &size.width, &size.height);
	TTF_SetFontOutline(_font, 0);
	if (result != 0) {
		log_warning("Font: cannot measure \"" + copy + "\": " + TTF_GetError());
		// A failed text is not remembered, so the next call tries it, and logs it, again.
		return {};
	}
	if (_measured_count >= MEASURE_CACHE_SIZE) {
		// Just the inner tables are emptied: clearing _measured itself would leave `sizes`
		// dangling for the emplace below.
		for (auto& [width, kept] : _measured) {
			kept.clear();
		}
		_measured_count = 0;
	}
	sizes.emplace(std::move(copy), size);
	++_measured_count;
	return size;
}

const Texture* Font::render_text(SDL_Renderer* renderer, std::string_view text, Rgba8 colour, int outline,
		Rgba8 outline_colour) {
	if (text.empty() || !renderer) {
		return nullptr;
	}
	outline = std::max(outline, 0);
	if (outline == 0) {
		outline_colour = {}; // not drawn, so not part of what makes two texts differ
	}
	Key key{renderer, std::string(text), colour, outline, outline_colour};
	auto found = _cache.find(key);
	if (found == _cache.end()) {
		// Room is made before drawing, so the cache stays within CACHE_SIZE, and the text asked
		// for cannot be the one evicted because it is not in yet.
		if (static_cast<int>(_cache.size()) >= CACHE_SIZE) {
			_evict_oldest();
		}
		Texture texture = _draw(renderer, key.text, colour, outline, outline_colour);
		found = _cache.emplace(std::move(key), Entry{std::move(texture), 0}).first;
	}
	// The counter grows with each request, hits included, so the smallest last_used marks the text
	// left alone longest.
	found->second.last_used = ++_use_counter;
	return found->second.texture ? &found->second.texture : nullptr;
}

Texture Font::_draw(SDL_Renderer* renderer, const std::string& text, Rgba8 colour, int outline,
		Rgba8 outline_colour) {
	SurfaceHolder fill(TTF_RenderUTF8_Blended(_font, text.c_str(), to_sdl(colour)));
	if (!fill.surface) {
		log_error("Font: cannot draw \"" + text + "\" with " + _path + ": " + TTF_GetError());
		return Texture();
	}
	if (outline == 0) {
		return Texture::from_surface(renderer, fill.surface);
	}

	// The outline is the same text drawn fatter, underneath; the fill goes on
	// top, inset by the outline's width.
	TTF_SetFontOutline(_font, outline);
	SurfaceHolder ring(TTF_RenderUTF8_Blended(_font, text.c_str(), to_sdl(outline_colour)));
	TTF_SetFontOutline(_font, 0);
	if (!ring.surface) {
		log_warning("Font: cannot draw the outline of \"" + text + "\", drawing it without: " + TTF_GetError());
		return Texture::from_surface(renderer, fill.surface);
	}
	SDL_SetSurfaceBlendMode(fill.surface, SDL_BLENDMODE_BLEND);
	// With an outline of 2 the fill lands at (2, 2), which leaves the ring's left and top 2 pixels
	// uncovered.
	SDL_Rect inset{outline, outline, fill.surface->w, fill.surface->h};
	if (SDL_BlitSurface(fill.surface, nullptr, ring.surface, &inset) != 0) {
		log_warning("Font: cannot lay \"" + text + "\" over its outline: " + SDL_GetError());
	}
	return Texture::from_surface(renderer, ring.surface);
}

void Font::_evict_oldest() {
	// Walks the whole cache, which is short, and runs just on a miss with the cache full.
	auto oldest = std::min_element(_cache.begin(), _cache.end(),
			[](const auto& a, const auto& b) { return a.second.last_used < b.second.last_used; });
	if (oldest != _cache.end()) {
		_cache.erase(oldest);
	}
}

} // namespace engine
