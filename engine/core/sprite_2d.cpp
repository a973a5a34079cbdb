/*
 * Works out which part of a texture a sprite shows and where that part lies in local coordinates.
 */
#include "engine/core/sprite_2d.h"

#include <algorithm>

namespace engine {

Rect2 Sprite2D::source_rect(Vector2 texture_size) const {
	if (region_enabled) {
		return region_rect;
	}
	int columns = std::max(1, hframes);
	int rows = std::max(1, vframes);
	if (columns == 1 && rows == 1) {
		return Rect2(Vector2(), texture_size);
	}
	// With 4 columns and 2 rows, frame 6 is column 2, row 1, and frame 9 is clamped to 7.
	int cell = std::clamp(frame, 0, columns * rows - 1);
	Vector2 size(texture_size.x / columns, texture_size.y / rows);
	return Rect2(Vector2(size.x * (cell % columns), size.y * (cell / columns)), size);
}

Rect2 Sprite2D::local_rect(Vector2 source_size) const {
	Vector2 position = centered ? source_size * -0.5 : Vector2();
	return Rect2(position + offset, source_size);
}

} // namespace engine
