#pragma once

#include "engine/core/math.h"
#include "engine/core/node_2d.h"
#include "engine/core/texture_ref.h"

#include <utility>

namespace engine {

// Draws one texture, or a part of it. Only data: a drawing back end reads it.
// The drawn rectangle, in local coordinates, is the source size (the region,
// or one cell of an hframes x vframes sheet, or the whole texture) placed
// around the origin when `centered`, from the origin otherwise, then moved
// by `offset`. Flipping mirrors the picture inside that rectangle.
class Sprite2D : public Node2D {
	ENGINE_NODE(Sprite2D, Node2D)
public:
	TextureRef texture;
	bool centered = true;
	Vector2 offset;
	bool flip_h = false;
	bool flip_v = false;
	bool region_enabled = false;
	Rect2 region_rect; // in texture pixels, used while region_enabled
	int hframes = 1;   // a sheet of hframes x vframes cells, `frame` counted row by row
	int vframes = 1;
	int frame = 0;

	void set_texture(TextureRef ref) { texture = std::move(ref); }
	const TextureRef& get_texture() const { return texture; }
	void set_region(const Rect2& rect) {
		region_rect = rect;
		region_enabled = true;
	}
	void set_flip_h(bool flip) { flip_h = flip; }
	void set_flip_v(bool flip) { flip_v = flip; }
	void set_offset(Vector2 value) { offset = value; }
	void set_centered(bool value) { centered = value; }

	// The source rectangle in a texture of `texture_size` pixels (a region
	// is taken as is; a sheet cell out of range shows the last cell).
	Rect2 source_rect(Vector2 texture_size) const;
	// The local rectangle drawn for a source of `source_size`.
	Rect2 local_rect(Vector2 source_size) const;
};

} // namespace engine
