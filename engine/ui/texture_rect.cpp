/*
 * Shows one image in a control's rectangle. The setters refresh the minimum size, while the
 * stretch mode and the flips are read at each draw. Drawing works out a target rectangle and a
 * source rectangle in image pixels and ends in one draw call; tiling draws its own pieces and
 * returns early.
 */
#include "engine/ui/texture_rect.h"

#include "engine/ui/gui.h"
#include "engine/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

TextureRect::TextureRect() {
	_push_theme_type("TextureRect");
	mouse_filter = MouseFilter::PASS;
}

void TextureRect::set_texture(TextureRef texture) {
	_texture = std::move(texture);
	update_minimum_size();
}

void TextureRect::set_expand_mode(ExpandMode mode) {
	expand_mode = mode;
	update_minimum_size();
}

Vector2 TextureRect::_get_minimum_size() const {
	if (expand_mode == ExpandMode::IGNORE_SIZE || _texture.is_empty()) {
		return {};
	}
	Gui* gui = get_gui();
	return gui ? gui->texture_size(_texture) : Vector2();
}

void TextureRect::_draw(UiCanvas& canvas) {
	if (_texture.is_empty()) {
		return;
	}
	Vector2 image = canvas.texture_size(_texture);
	Vector2 size = get_size();
	// Also keeps the ratios below from dividing by zero and the tile loops from standing still.
	if (image.x <= 0.0 || image.y <= 0.0 || size.x <= 0.0 || size.y <= 0.0) {
		return;
	}
	Rect2 dest({}, size);
	Rect2 source({}, image);
	switch (stretch_mode) {
	case StretchMode::SCALE: break;
	case StretchMode::TILE:
		for (double y = 0; y < size.y; y += image.y) {
			for (double x = 0; x < size.x; x += image.x) {
				// The last column and row are cut: a 64 wide image in a 100 wide control gives
				// pieces of 64 and 36.
				double w = std::min(image.x, size.x - x), h = std::min(image.y, size.y - y);
				canvas.draw_texture_rect(_texture, {x, y, w, h}, Color(), {0, 0, w, h});
			}
		}
		return;
	case StretchMode::KEEP: dest = {{}, image}; break;
	case StretchMode::KEEP_CENTERED: dest = {((size - image) * 0.5), image}; break;
	case StretchMode::KEEP_ASPECT:
	case StretchMode::KEEP_ASPECT_CENTERED: {
		double scale = std::min(size.x / image.x, size.y / image.y);
		Vector2 fitted = image * scale;
		dest = {stretch_mode == StretchMode::KEEP_ASPECT ? Vector2() : (size - fitted) * 0.5, fitted};
		break;
	}
	case StretchMode::KEEP_ASPECT_COVERED: {
		// The larger ratio covers both sides, and the overhang is cut from the source: a 100x50
		// image in 100x100 gets scale 2 and shows 50x50 from (25, 0).
		double scale = std::max(size.x / image.x, size.y / image.y);
		Vector2 shown = size / scale;
		source = {(image - shown) * 0.5, shown};
		break;
	}
	}
	if (flip_h) {
		source.position.x += source.size.x;
		source.size.x = -source.size.x;
	}
	if (flip_v) {
		source.position.y += source.size.y;
		source.size.y = -source.size.y;
	}
	dest.position = {std::floor(dest.position.x), std::floor(dest.position.y)};
	canvas.draw_texture_rect(_texture, dest, Color(), source);
}

} // namespace engine
