/*
 * Opens a font at each pixel size on demand and measures text with it, or with fixed ratios of the
 * size when there is no face. Both measuring methods go through `get`, so the first call for a
 * size may open the file.
 */
#include "engine/ui/ui_font.h"

#include "engine/core/font_source.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// Rough metrics of a sans font, for when no font file can be used.
constexpr double FALLBACK_ADVANCE = 0.55;
constexpr double FALLBACK_LINE = 1.2;

int utf8_length(std::string_view text) {
	int count = 0;
	for (char c : text) {
		// Bytes of the form 10xxxxxx continue a character: "é" is two bytes but counts once.
		if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
			++count;
		}
	}
	return count;
}
} // namespace

UiFont::UiFont(std::string path, int outline_size, Color outline_color)
	: _path(std::move(path)), _outline_size(std::max(0, outline_size)), _outline_color(outline_color) {}

UiFont::~UiFont() = default;

FontFace* UiFont::get(int size) const {
	// Clamped before the lookup, so sizes 0 and 1 share one entry.
	size = std::clamp(size, 1, 512);
	auto it = _sizes.find(size);
	if (it == _sizes.end()) {
		FontSource* source = FontSource::current();
		if (!source) {
			return nullptr; // asked again once a source is installed
		}
		it = _sizes.emplace(size, _path.empty() ? nullptr : source->open(_path, size)).first;
	}
	return it->second.get();
}

Vector2 UiFont::measure(std::string_view text, int size) const {
	if (FontFace* font = get(size)) {
		return font->measure_text(text, _outline_size);
	}
	// Four characters at size 20 without an outline come to 44 wide and 24 high.
	return {utf8_length(text) * size * FALLBACK_ADVANCE + (text.empty() ? 0 : 2 * _outline_size),
			line_height(size)};
}

double UiFont::line_height(int size) const {
	if (FontFace* font = get(size)) {
		return font->text_line_height() + 2 * _outline_size;
	}
	return std::clamp(size, 1, 512) * FALLBACK_LINE + 2 * _outline_size;
}

} // namespace engine
