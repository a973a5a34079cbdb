/*
 * Measures and paints a text with an optional icon inside the margins of the "normal" style.
 * Setters that change the content call update_minimum_size so the layout can react; drawing asks
 * BaseButton for the draw mode and picks background and font colour from it. Measuring and drawing
 * both set aside _indicator_width, which a subclass overrides to get room on the right. Focus
 * rings come from a separate static function that takes a Control, not just a button.
 */
#include "engine/ui/button.h"

#include "engine/ui/focus_context.h"
#include "engine/ui/gui.h"
#include "engine/ui/style_box.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_font.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double RING_STEP = 4.0;
}

Button::Button() { _push_theme_type("Button"); }

Button::Button(std::string text) : Button() { _text = std::move(text); }

void Button::set_text(std::string text) {
	if (text == _text) {
		return;
	}
	_text = std::move(text);
	update_minimum_size();
}

void Button::set_icon(TextureRef icon) {
	_icon = std::move(icon);
	update_minimum_size();
}

void Button::set_clip_text(bool clip) {
	clip_text = clip;
	update_minimum_size();
}

std::shared_ptr<StyleBox> Button::get_current_stylebox() const {
	if (flat) {
		return nullptr;
	}
	switch (get_draw_mode()) {
	case DrawMode::NORMAL: return get_theme_stylebox("normal");
	case DrawMode::HOVER: return get_theme_stylebox("hover");
	case DrawMode::PRESSED: return get_theme_stylebox("pressed");
	case DrawMode::HOVER_PRESSED: {
		auto style = get_theme_stylebox("hover_pressed");
		return style ? style : get_theme_stylebox("pressed");
	}
	case DrawMode::DISABLED: return get_theme_stylebox("disabled");
	}
	return nullptr;
}

Color Button::get_current_font_color() const {
	Color base = get_theme_color("font_color");
	switch (get_draw_mode()) {
	// The focus colour shows only in this mode; hovered, pressed and disabled looks take
	// precedence over it.
	case DrawMode::NORMAL: return has_focus_anywhere() ? get_theme_color("font_focus_color", base) : base;
	case DrawMode::HOVER: return get_theme_color("font_hover_color", base);
	case DrawMode::PRESSED:
	case DrawMode::HOVER_PRESSED: return get_theme_color("font_pressed_color", base);
	case DrawMode::DISABLED: return get_theme_color("font_disabled_color", base);
	}
	return base;
}

Vector2 Button::_get_minimum_size() const {
	Vector2 content;
	auto font = get_theme_font();
	int size = get_theme_font_size();
	// Without a font the line height is estimated: size 16 gives 19.2.
	double line = font ? font->line_height(size) : size * 1.2;
	if (!_text.empty()) {
		content = {clip_text ? 0.0 : std::ceil(text_width(font.get(), size, _text)), line};
	}
	if (!_icon.is_empty()) {
		// Outside the tree there is no Gui and the icon counts as zero; _enter_tree drops the
		// cached size, so the icon is measured again there.
		Gui* gui = get_gui();
		Vector2 icon = gui ? gui->texture_size(_icon) : Vector2();
		content.x += icon.x + (_text.empty() ? 0 : get_theme_constant("h_separation", 4));
		content.y = std::max(content.y, icon.y);
	}
	content.x += _indicator_width();
	content.y = std::max(content.y, line);
	// The "normal" style counts in every state, flat included, so the button keeps its size when
	// hovered or pressed.
	if (auto style = get_theme_stylebox("normal")) {
		content += style->get_minimum_size();
	}
	return content;
}

Rect2 Button::_content_rect() const {
	Rect2 area({}, get_size());
	if (auto style = get_theme_stylebox("normal")) {
		area.position = style->get_offset();
		area.size = area.size - style->get_minimum_size();
	}
	area.size.x -= _indicator_width();
	return area;
}

void Button::_draw(UiCanvas& canvas) {
	if (auto style = get_current_stylebox()) {
		canvas.draw_style_box(*style, {{}, get_size()});
	}
	Rect2 area = _content_rect();
	auto font = get_theme_font();
	int size = get_theme_font_size();
	Color color = get_current_font_color();
	Vector2 icon_size;
	if (!_icon.is_empty()) {
		icon_size = canvas.texture_size(_icon);
		// An icon that is too tall shrinks in proportion, so 32x32 in a height of 16 becomes
		// 16x16; a small one is not enlarged.
		if (icon_size.y > area.size.y && icon_size.y > 0.0) {
			icon_size = icon_size * (area.size.y / icon_size.y);
		}
	}
	double separation = !_icon.is_empty() && !_text.empty() ? get_theme_constant("h_separation", 4) : 0.0;
	double text_w = font && !_text.empty() ? font->measure(_text, size).x : 0.0;
	// The text counts for no more than the room beside the icon. In a width of 100 with a 16 pixel
	// icon and a gap of 4, text of 40 gives 60 and the centred group starts at 20, while text of
	// 200 gives 100 and it starts at 0.
	double total = icon_size.x + separation + std::min(text_w, std::max(0.0, area.size.x - icon_size.x - separation));
	double x = area.position.x;
	if (alignment == HorizontalAlignment::CENTER) {
		x += std::floor((area.size.x - total) / 2.0);
	} else if (alignment == HorizontalAlignment::RIGHT) {
		x += area.size.x - total;
	}
	if (!_icon.is_empty()) {
		Color tint = is_disabled() ? Color(1, 1, 1, 0.5) : Color();
		canvas.draw_texture_rect(_icon,
				{std::floor(x), std::floor(area.position.y + (area.size.y - icon_size.y) / 2.0), icon_size.x, icon_size.y},
				tint);
		x += icon_size.x + separation;
	}
	if (font && !_text.empty()) {
		double line = font->line_height(size);
		canvas.draw_text(*font, size, _text, {x, std::floor(area.position.y + (area.size.y - line) / 2.0)}, color);
	}
}

void Button::draw_focus(UiCanvas& canvas, const Control& control) {
	const auto& contexts = control.focus_contexts();
	if (contexts.empty()) {
		return;
	}
	auto style = control.get_theme_stylebox("focus");
	if (!style) {
		return;
	}
	// Outermost first, so each inner ring stays whole.
	for (std::size_t i = contexts.size(); i-- > 0;) {
		const FocusContext* context = contexts[i];
		double grow = RING_STEP * static_cast<double>(i);
		// The first ring without a context colour uses the theme's style untouched. The others
		// change a copy, because the style box is shared; a style that is not a StyleBoxFlat is
		// drawn as it is.
		if (auto* flat_style = dynamic_cast<const StyleBoxFlat*>(style.get()); flat_style && (context->color || i > 0)) {
			StyleBoxFlat ring = *flat_style;
			if (context->color) {
				ring.border_color = *context->color;
			}
			for (int side = 0; side < 4; ++side) {
				ring.expand_margin[side] += grow;
				if (i > 0) {
					ring.border_width[side] = std::max(ring.border_width[side], static_cast<int>(RING_STEP));
				}
			}
			// The radius grows by the same amount as the margin, so the third ring gets 8 more on
			// both and its corners follow the inner ones.
			for (int& radius : ring.corner_radius) {
				radius += static_cast<int>(grow);
			}
			if (i > 0) {
				ring.draw_center = false;
			}
			canvas.draw_style_box(ring, {{}, control.get_size()});
		} else {
			canvas.draw_style_box(*style, {{}, control.get_size()});
		}
	}
}

} // namespace engine
