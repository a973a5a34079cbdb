#pragma once

#include "engine/core/font_source.h"
#include "engine/sdl/rgba8.h"
#include "engine/sdl/texture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font; // NOLINT: SDL_ttf's own spelling

namespace engine {

// One TrueType font at one point size, and the texts it drew lately. Needs
// an SdlContext with fonts; destroy it before the renderers it drew for,
// since it owns their textures.
class Font final : public FontFace {
public:
	static constexpr int CACHE_SIZE = 64;
	// Sizes of this many texts are remembered; past it the list starts over.
	static constexpr std::size_t MEASURE_CACHE_SIZE = 1024;

	// Opens the font file; null, with the reason logged, when it cannot.
	static std::unique_ptr<Font> load(const std::string& path, int point_size);
	~Font() override;
	Font(const Font&) = delete;
	Font& operator=(const Font&) = delete;

	// `text` (UTF-8) drawn in `colour`, optionally ringed by an `outline`
	// pixels wide in `outline_colour`, as a texture of `renderer`. Null for an
	// empty text or when SDL_ttf fails (logged once per text). The texture
	// belongs to the font's cache: use it now and ask again next frame (a
	// repeat is a lookup); the pointer dies once CACHE_SIZE other texts have
	// been drawn since, and with clear_cache() or the font.
	const Texture* render_text(SDL_Renderer* renderer, std::string_view text, Rgba8 colour, int outline = 0,
			Rgba8 outline_colour = {0, 0, 0, 255});
	// Size render_text would make, without drawing; {0, line height} for "".
	PixelSize measure(std::string_view text, int outline = 0) const;
	int line_height() const;
	// FontFace, for the interface toolkit.
	Vector2 measure_text(std::string_view text, int outline) const override {
		PixelSize size = measure(text, outline);
		return {static_cast<double>(size.width), static_cast<double>(size.height)};
	}
	double text_line_height() const override { return line_height(); }
	int point_size() const { return _point_size; }
	const std::string& path() const { return _path; }

	void clear_cache() { _cache.clear(); }
	int cached_count() const { return static_cast<int>(_cache.size()); }

private:
	struct Key {
		SDL_Renderer* renderer;
		std::string text;
		Rgba8 colour;
		int outline;
		Rgba8 outline_colour;
		auto tie() const {
			return std::tie(renderer, text, colour.r, colour.g, colour.b, colour.a, outline, outline_colour.r,
					outline_colour.g, outline_colour.b, outline_colour.a);
		}
		friend bool operator<(const Key& a, const Key& b) { return a.tie() < b.tie(); }
	};
	struct Entry {
		Texture texture; // empty when drawing failed, so the failure is not retried every frame
		std::uint64_t last_used = 0;
	};

	Font(TTF_Font* font, std::string path, int point_size);
	Texture _draw(SDL_Renderer* renderer, const std::string& text, Rgba8 colour, int outline, Rgba8 outline_colour);
	void _evict_oldest();

	TTF_Font* _font;
	std::string _path;
	int _point_size;
	std::map<Key, Entry> _cache;
	std::uint64_t _use_counter = 0;
	// Measured sizes by outline width, then text: the interface measures
	// every label each frame, and SDL_ttf lays the glyphs out anew each time.
	struct TextHash {
		using is_transparent = void;
		std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
	};
	mutable std::map<int, std::unordered_map<std::string, PixelSize, TextHash, std::equal_to<>>> _measured;
	mutable std::size_t _measured_count = 0;
};

} // namespace engine
