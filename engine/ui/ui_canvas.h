#pragma once

#include "engine/core/math.h"
#include "engine/core/texture_ref.h"

#include <string_view>

namespace engine {

class StyleBox;
class UiFont;

// What a control draws with, in its own coordinates (the painter has moved
// the origin to the control and applies the control's tint). Implemented on
// an SDL renderer by UiPainter; a test may record the calls instead.
class UiCanvas {
public:
	virtual ~UiCanvas() = default;

	virtual void draw_rect(const Rect2& rect, Color color) = 0;
	// An outline `width` pixels wide inside `rect`.
	virtual void draw_rect_outline(const Rect2& rect, Color color, double width) = 0;
	virtual void draw_line(Vector2 from, Vector2 to, Color color, double width) = 0;
	virtual void draw_style_box(const StyleBox& style, const Rect2& rect) = 0;
	// One line of text with its top-left corner at `position`; outline from the font.
	virtual void draw_text(const UiFont& font, int size, std::string_view text, Vector2 position, Color color) = 0;
	// The image stretched into `rect`; `source` in image pixels (an empty
	// size: the whole image).
	virtual void draw_texture_rect(const TextureRef& texture, const Rect2& rect, Color modulate = Color(),
			const Rect2& source = Rect2()) = 0;
	// The image's size in pixels ({0, 0} when it cannot be loaded).
	virtual Vector2 texture_size(const TextureRef& texture) = 0;
	// Limits what is drawn next to `rect` (inside any clip already in force)
	// until the matching pop_clip; the painter drops what is left pushed
	// once the control is drawn. A canvas that cannot clip ignores both.
	virtual void push_clip(const Rect2& rect) { (void)rect; }
	virtual void pop_clip() {}
};

} // namespace engine
