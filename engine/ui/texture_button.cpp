/*
 * Draws a button from images, choosing one by draw mode and placing it by stretch mode, with the
 * focus image on top. The minimum size comes from the normal image alone, so a change of state
 * does not move the layout.
 */
#include "engine/ui/texture_button.h"

#include "engine/ui/gui.h"
#include "engine/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

TextureButton::TextureButton() { _push_theme_type("TextureButton"); }

void TextureButton::set_texture_normal(TextureRef texture) {
	texture_normal = std::move(texture);
	update_minimum_size();
}

// Returns a reference to one of the members, so the result must not outlive the button.
const TextureRef& TextureButton::get_current_texture() const {
	const TextureRef* wanted = &texture_normal;
	switch (get_draw_mode()) {
	case DrawMode::NORMAL: break;
	case DrawMode::HOVER: wanted = &texture_hover; break;
	case DrawMode::PRESSED:
	case DrawMode::HOVER_PRESSED: wanted = &texture_pressed; break;
	case DrawMode::DISABLED: wanted = &texture_disabled; break;
	}
	return wanted->is_empty() ? texture_normal : *wanted;
}

Vector2 TextureButton::_get_minimum_size() const {
	if (ignore_texture_size || texture_normal.is_empty()) {
		return {};
	}
	Gui* gui = get_gui();
	return gui ? gui->texture_size(texture_normal) : Vector2();
}

void TextureButton::_draw(UiCanvas& canvas) {
	auto draw = [&](const TextureRef& texture) {
		if (texture.is_empty()) {
			return;
		}
		Vector2 image = canvas.texture_size(texture);
		Vector2 size = get_size();
		Rect2 dest({}, size);
		if (stretch_mode == StretchMode::KEEP_CENTERED) {
			dest = {(size - image) * 0.5, image};
		} else if (stretch_mode == StretchMode::KEEP_ASPECT_CENTERED && image.x > 0.0 && image.y > 0.0) {
			// The smaller ratio makes both sides fit: a 100x50 image in a 200x200 button gets
			// scale 2 and lands at (0, 50) with size 200x100.
			double scale = std::min(size.x / image.x, size.y / image.y);
			dest = {(size - image * scale) * 0.5, image * scale};
		}
		dest.position = {std::floor(dest.position.x), std::floor(dest.position.y)};
		canvas.draw_texture_rect(texture, dest);
	};
	draw(get_current_texture());
	if (has_focus_anywhere()) {
		draw(texture_focused);
	}
}

} // namespace engine
