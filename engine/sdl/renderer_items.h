#pragma once

// What the renderer's walk keeps of each item between finding it and drawing it.
#include "engine/sdl/renderer.h"
#include "engine/sdl/texture_cache.h"

#include <vector>

namespace engine {

// A sprite's textured quad, worked out while the walk has the node at hand:
// drawn later from this alone, without reading the node again.
struct Renderer::Quad {
	TextureCache::Entry* entry = nullptr; // never null in a kept item
	const Material* material = nullptr;
	Rect2 local;  // the drawn rectangle in the item's own coordinates
	Rect2 source; // in texture pixels, when `has_source`
	bool has_source = false;
	bool flip_h = false;
	bool flip_v = false;
};

struct Renderer::Item {
	const CanvasItem* node;
	// Within its layer (meaningful for Node2D only); for a `prepared`
	// sprite, item-local to screen pixels.
	Transform2D global;
	Color modulate;
	int z;
	bool is_2d;
	Drawable drawable;
	bool prepared = false; // `quad` holds the sprite's quad
	std::uint32_t drawers; // the drawers it is offered to, when not a known drawable
	Quad quad{};
};

struct Renderer::Layer {
	int number = 0;
	int order = 0; // tree order among layers
	Transform2D transform;
	std::vector<Item> items;
};

struct Renderer::Walk {
	int layer = 0;
	Transform2D transform; // the parent's global transform when `in_2d`
	bool in_2d = false;
	Color modulate;
	int z = 0;
};

} // namespace engine
