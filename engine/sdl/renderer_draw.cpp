// How the renderer draws each kind of item it knows, and material effects.
#include "engine/sdl/renderer.h"

#include "engine/core/animated_sprite_2d.h"
#include "engine/core/canvas_item.h"
#include "engine/core/line_2d.h"
#include "engine/core/particles_2d.h"
#include "engine/core/material.h"
#include "engine/core/polygon_2d.h"
#include "engine/core/shape_drawable.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/tile_map.h"
#include "engine/sdl/renderer_batch.h"
#include "engine/sdl/renderer_items.h"
#include "engine/sdl/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
// Texture coordinates of a whole picture, mirrored as asked.
const Vector2 (&uv_whole(bool flip_h, bool flip_v))[4] {
	// Each row lists coordinates for the corners in the order corners_of() gives them: top-left,
	// top-right, bottom-right, bottom-left. The table is static because callers get a reference to
	// a row, not a copy.
	static constexpr Vector2 UV[4][4] = {
			{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
			{{1, 0}, {0, 0}, {0, 1}, {1, 1}},
			{{0, 1}, {1, 1}, {1, 0}, {0, 0}},
			{{1, 1}, {0, 1}, {0, 0}, {1, 0}},
	};
	// The flips form a two-bit index: horizontal adds 1, vertical 2. With just flip_h set, row 1
	// makes the top-left corner show the picture's (1, 0), its top right.
	return UV[(flip_h ? 1 : 0) + (flip_v ? 2 : 0)];
}

// The corners go clockwise from the rectangle's own top-left, whatever the transform does.
// GeometryBatch::quad() pairs them with texture coordinates by index and recognises upright quads
// from this order, so it must not change. Transforming four corners separately keeps skews right.
void corners_of(const Rect2& local, const Transform2D& transform, Vector2 (&out)[4]) {
	out[0] = transform.xform(local.position);
	out[1] = transform.xform(local.position + Vector2(local.size.x, 0.0));
	out[2] = transform.xform(local.end());
	out[3] = transform.xform(local.position + Vector2(0.0, local.size.y));
}

// Pictures at least this big (in pixels) are faded in advance when drawn see-through in software.
constexpr double LARGE_FADED_PIXELS = 512.0 * 512.0;

// Turned pictures are drawn in software from copies turned by whole steps of this many to a turn.
constexpr int TURN_STEPS = 128;

// A turned picture (a projectile, an aimed weapon) in software, from a copy
// turned in advance and copied upright: the software renderer fills turned
// triangles many times slower. False when the transform is not a plain turn
// with an even scale (a skew, a mirror, a stretch), which is left to triangles.
bool draw_turned(GeometryBatch& batch, TextureCache& textures, TextureCache::Entry& entry, const Rect2& src,
		const Rect2& local, bool flip_h, bool flip_v, const Transform2D& transform, SDL_Color tint) {
	// Tolerances are relative to the scale, so tiny and huge pictures are judged alike. Axes (0,
	// 2) and (-2, 0) pass: equal lengths, dot product 0, determinant 4. A mirror has a negative
	// determinant and is refused.
	const double scale = transform.x.length();
	if (scale <= 0.0 || std::abs(transform.y.length() - scale) > 1e-6 * scale ||
			std::abs(transform.x.dot(transform.y)) > 1e-9 * scale * scale || transform.determinant() <= 0.0) {
		return false;
	}
	const TextureCache::PixelRect part{static_cast<int>(std::lround(src.position.x)),
			static_cast<int>(std::lround(src.position.y)), static_cast<int>(std::lround(src.size.x)),
			static_cast<int>(std::lround(src.size.y))};
	if (part.width <= 0 || part.height <= 0) {
		return false;
	}
	// Screen pixels per picture pixel, the same both ways.
	const double pixel = scale * local.size.x / part.width;
	// The transform may scale evenly while the local rectangle still stretches the picture: a
	// 16x16 part shown in 32x16 gives 2 against 1 and is refused.
	if (std::abs(scale * local.size.y / part.height - pixel) > 1e-6 * pixel) {
		return false;
	}
	const double angle = std::atan2(transform.x.y, transform.x.x);
	// The nearest step: a quarter turn is 0.25 * 128 = 32. atan2 gives negative angles too, so
	// steps run from -64 to 64. The picture is at most half a step, about 1.4 degrees, off its
	// true angle.
	const int step = static_cast<int>(std::lround(angle / TAU * TURN_STEPS));
	const Texture* turned = textures.turned(entry, part, flip_h, flip_v, step, TURN_STEPS);
	if (!turned) {
		return false;
	}
	// The turned copy has a size of its own, so it is placed by its centre, the one point a turn
	// about the middle leaves alone, and its extent is measured from the copy instead of `local`.
	const Vector2 centre = transform.xform(local.position + local.size * 0.5);
	const Vector2 half(turned->size().width * pixel * 0.5, turned->size().height * pixel * 0.5);
	const Vector2 corners[4] = {centre - half, {centre.x + half.x, centre.y - half.y}, centre + half,
			{centre.x - half.x, centre.y + half.y}};
	// The flips were already given to turned(), so mirroring here would undo them. The corners are
	// level, which lets the batch copy a rectangle, and `opaque` stays false so that the copy is
	// blended.
	batch.quad(turned->sdl_texture(), corners, uv_whole(false, false), tint);
	return true;
}

// A rough scale of the transform, for how finely to cut circles.
double scale_of(const Transform2D& transform) { return std::max(transform.x.length(), transform.y.length()); }
} // namespace

// Tests the bounding box of the transformed rectangle, so a turned item near a screen corner may
// pass without showing, but none that shows is dropped. Touching the edge counts as on screen.
// `margin` is in local units.
bool Renderer::_on_screen(const Rect2& local, const Transform2D& transform, double margin) const {
	if (!_options.cull) {
		return true;
	}
	// Growing before transforming scales the margin with the item: a margin of 3 under a scale of
	// 2 leaves 6 screen pixels.
	Rect2 grown = local.grow(margin);
	Vector2 c[4];
	corners_of(grown, transform, c);
	double min_x = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), max_x = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
	double min_y = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), max_y = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
	return max_x >= 0.0 && max_y >= 0.0 && min_x <= _options.logical_size.width &&
		   min_y <= _options.logical_size.height;
}

// Fills `quad` for _draw_quad() without drawing, and returns whether there is a picture to draw.
// Anything other than SPRITE is cast to AnimatedSprite2D, so callers must pass one of those two
// kinds. The quad keeps plain pointers to the material and the cache entry and owns neither.
bool Renderer::_prepare_sprite(const CanvasItem& node, Drawable drawable, const Transform2D& transform, Quad& quad) {
	quad.material = node.get_material().get();
	TextureCache::Entry* entry = nullptr;
	if (drawable == Drawable::SPRITE) {
		const auto& sprite = static_cast<const Sprite2D&>(node);
		if (sprite.texture.is_empty()) {
			return false; // no texture set: nothing to show, nothing to report
		}
		// The lookup comes before the culling test because the sprite's bounds depend on the
		// picture's size.
		entry = &_textures->get(sprite.texture);
		const Vector2 size(entry->size.width, entry->size.height);
		Rect2 source = sprite.source_rect(size);
		if (entry->missing) {
			// The placeholder fills the asked-for region (or its own size) whole.
			source = sprite.region_enabled ? Rect2(Vector2(), sprite.region_rect.size) : Rect2(Vector2(), size);
		}
		quad.local = sprite.local_rect(source.size);
		quad.source = source;
		// For a missing picture `source` has served its purpose once local_rect() has the size.
		// Clearing the flag makes _draw_quad() stretch the whole placeholder over the rectangle
		// instead of cutting a region from it.
		quad.has_source = !entry->missing;
		quad.flip_h = sprite.flip_h;
		quad.flip_v = sprite.flip_v;
	} else {
		const auto& animated = static_cast<const AnimatedSprite2D&>(node);
		const TextureRef& texture = animated.current_texture();
		if (texture.is_empty()) {
			return false; // no frames: nothing to show
		}
		entry = &_textures->get(texture);
		const Vector2 size(entry->size.width, entry->size.height);
		quad.local = Rect2((animated.centered ? size * -0.5 : Vector2()) + animated.offset, size);
		quad.has_source = false;
		quad.flip_h = animated.flip_h;
		quad.flip_v = animated.flip_v;
	}
	// An outline extends past the picture, so the test is widened by its reach; otherwise it would
	// vanish as soon as the body left the screen.
	const double reach = quad.material ? quad.material->outline_reach() : 0.0;
	if (!_on_screen(quad.local, transform, reach)) {
		++_stats.culled;
		return false;
	}
	++_stats.drawn;
	quad.entry = entry;
	return static_cast<bool>(entry->texture);
}

// Returns true when the kind is handled here, even if the item was culled or had nothing to show;
// false tells the caller that the item is still undrawn.
bool Renderer::_draw_known(const CanvasItem& node, Drawable drawable, const Transform2D& transform, Color modulate) {
	if (drawable == Drawable::SHAPE) {
		auto* shape = static_cast<const ShapeDrawable2D*>(&node);
		Color colour = shape->color * modulate;
		double reach = shape->filled ? 0.0 : shape->line_width;
		if (!_on_screen(shape->local_bounds(), transform, reach)) {
			++_stats.culled;
			return true;
		}
		++_stats.drawn;
		if (shape->kind == ShapeDrawable2D::Kind::CIRCLE) {
			_draw_circle(shape->radius, shape->filled, shape->line_width, transform, colour);
		} else if (shape->filled) {
			_fill_rect(shape->rect, transform, colour);
		} else {
			_rect_ring(shape->rect, shape->line_width, transform, colour);
		}
		return true;
	}
	if (drawable == Drawable::POLYGON) {
		auto* polygon = static_cast<const Polygon2D*>(&node);
		Color colour = polygon->color * modulate;
		// Points are moved to screen space first, as GeometryBatch::triangles() expects. Each one
		// must be kept, in order, because the polygon's triangle indices refer to these positions.
		_points.clear();
		for (Vector2 p : polygon->polygon) {
			_points.push_back(transform.xform(p + polygon->offset));
		}
		_batch->triangles(_points, polygon->triangles(), to_sdl_color(colour));
		++_stats.drawn;
		return true;
	}
	if (drawable == Drawable::LINE) {
		auto* line = static_cast<const Line2D*>(&node);
		Color colour = line->default_color * modulate;
		_draw_polyline(line->points, line->closed, line->width, transform, colour);
		++_stats.drawn;
		return true;
	}
	if (drawable == Drawable::PARTICLES) {
		_draw_particles(static_cast<const Particles2D&>(node), transform, modulate);
		return true;
	}
	if (drawable == Drawable::TILE_MAP) {
		_draw_tile_map(static_cast<const TileMap&>(node), transform, modulate);
		return true;
	}
	return false;
}

void Renderer::_draw_particles(const Particles2D& particles, const Transform2D& transform, Color modulate) {
	// Size of a particle without a texture, in pixels.
	constexpr double BARE_SIZE = 4.0;
	// Without local_coords, particle positions are in the layer's space, so the node's own
	// transform must not be applied again: moving the node leaves particles already emitted where
	// they are.
	const Transform2D& space = particles.local_coords ? transform : _layer_transform;
	SDL_Texture* texture = nullptr;
	Vector2 size(BARE_SIZE, BARE_SIZE);
	if (!particles.texture.is_empty()) {
		TextureCache::Entry& entry = _textures->get(particles.texture);
		// A null texture here sends the particles down the untextured path below, still at the
		// size the entry reports.
		texture = entry.texture ? entry.texture.sdl_texture() : nullptr;
		size = Vector2(entry.size.width, entry.size.height);
	}
	const Vector2(&uv)[4] = uv_whole(false, false);
	bool any = false;
	for (const Particles2D::Particle& particle : particles.particles()) {
		if (!particle.alive) {
			continue;
		}
		// The position is the particle's centre. A bare particle at scale 1.5 has a half size of 3
		// and covers 6x6 units.
		Vector2 half = size * (0.5 * particles.particle_scale(particle));
		Rect2 local(particle.position - half, half * 2.0);
		if (!_on_screen(local, space, 0.0)) {
			continue;
		}
		Vector2 corners[4];
		corners_of(local, space, corners);
		SDL_Color colour = to_sdl_color(particles.particle_color(particle) * modulate);
		if (texture) {
			_batch->quad(texture, corners, uv, colour);
		} else {
			// Two triangles sharing the diagonal from corner 0 to corner 2. Unlike quad(),
			// triangle() never snaps to the pixel grid.
			_batch->triangle(corners[0], corners[1], corners[2], colour);
			_batch->triangle(corners[0], corners[2], corners[3], colour);
		}
		any = true;
	}
	// Culling is per particle, but the statistics count the node once: drawn if at least one
	// particle was handed over, otherwise culled.
	if (any) {
		++_stats.drawn;
	} else {
		++_stats.culled;
	}
}

void Renderer::_draw_tile_map(const TileMap& map, const Transform2D& transform, Color modulate) {
	// Cell sizes are divisors further down, so zero or negative ones must stop here.
	if (!map.tile_set || map.cell_size.x <= 0.0 || map.cell_size.y <= 0.0) {
		return;
	}
	// Only the cells the screen can see: the screen's corners in map space.
	Rect2 used = map.get_used_rect();
	// The last cell is inclusive: a used rectangle starting at 2 and 5 cells wide ends at 6. An
	// empty one gives last = first - 1, which the range check below catches.
	int first_x = static_cast<int>(used.position.x), first_y = static_cast<int>(used.position.y);
	int last_x = first_x + static_cast<int>(used.size.x) - 1, last_y = first_y + static_cast<int>(used.size.y) - 1;
	if (_options.cull) {
		// The screen is taken into map space and boxed there, so a turned or scaled map still
		// visits each cell that could show, plus some that do not.
		Transform2D to_map = transform.affine_inverse();
		Vector2 w(_options.logical_size.width, _options.logical_size.height);
		const Vector2 screen[4] = {to_map.xform({0, 0}), to_map.xform({w.x, 0}), to_map.xform(w), to_map.xform({0, w.y})};
		double min_x = std::min({screen[0].x, screen[1].x, screen[2].x, screen[3].x});
		double max_x = std::max({screen[0].x, screen[1].x, screen[2].x, screen[3].x});
		double min_y = std::min({screen[0].y, screen[1].y, screen[2].y, screen[3].y});
		double max_y = std::max({screen[0].y, screen[1].y, screen[2].y, screen[3].y});
		// floor() matters left of the origin: -10 / 16 must become cell -1, while a bare cast
		// would give 0 and lose a column. The max and min only ever narrow the used range.
		first_x = std::max(first_x, static_cast<int>(std::floor(min_x / map.cell_size.x)));
		last_x = std::min(last_x, static_cast<int>(std::floor(max_x / map.cell_size.x)));
		first_y = std::max(first_y, static_cast<int>(std::floor(min_y / map.cell_size.y)));
		last_y = std::min(last_y, static_cast<int>(std::floor(max_y / map.cell_size.y)));
	}
	if (first_x > last_x || first_y > last_y) {
		++_stats.culled;
		return;
	}
	SDL_Color colour = to_sdl_color(modulate);
	// Neighbouring cells often share a tile, so the tile, its texture entry and its regions are
	// looked up again only when the id changes. `entry` stays null until a first tile is found,
	// which the check before drawing covers.
	int last_tile = TileMap::INVALID_CELL;
	TextureCache::Entry* entry = nullptr;
	Rect2 region;
	Vector2 subtile;
	for (int y = first_y; y <= last_y; ++y) {
		for (int x = first_x; x <= last_x; ++x) {
			const TileMap::Cell* cell = map.get_cell_data(x, y);
			if (!cell) {
				continue;
			}
			if (cell->tile != last_tile) {
				const TileSet::Tile* tile = map.tile_set->get_tile(cell->tile);
				if (!tile) {
					// last_tile is left alone for an unknown id, so it keeps matching the cached
					// entry and region.
					continue;
				}
				last_tile = cell->tile;
				entry = &_textures->get(tile->texture);
				// A tile without a region uses its whole picture. So does a missing one, since its
				// region would refer to a picture that is not there.
				region = tile->region.size.x > 0.0 && !entry->missing
								 ? tile->region
								 : Rect2(Vector2(), Vector2(entry->size.width, entry->size.height));
				subtile = tile->subtile_size.x > 0.0 && tile->subtile_size.y > 0.0 && !entry->missing ? tile->subtile_size
																									  : region.size;
			}
			if (!entry || !entry->texture || entry->size.width <= 0 || entry->size.height <= 0) {
				continue;
			}
			// Autotile coordinates count subtiles within the region: region (32, 0) with 16x16
			// subtiles and coordinate (2, 1) starts at pixel (64, 16).
			Vector2 source = region.position + Vector2(cell->autotile_coord.first * subtile.x,
													 cell->autotile_coord.second * subtile.y);
			double u0 = source.x / entry->size.width, v0 = source.y / entry->size.height;
			double u1 = (source.x + subtile.x) / entry->size.width, v1 = (source.y + subtile.y) / entry->size.height;
			Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
			// Swapping the top-right and bottom-left coordinates mirrors the tile along its
			// diagonal. This must come before the flips, which act on the transposed picture:
			// transpose with flip_x makes a clockwise quarter turn, while the reverse order would
			// turn it the other way.
			if (cell->transpose) {
				std::swap(uv[1], uv[3]);
			}
			if (cell->flip_x) {
				std::swap(uv[0], uv[1]);
				std::swap(uv[2], uv[3]);
			}
			if (cell->flip_y) {
				std::swap(uv[0], uv[3]);
				std::swap(uv[1], uv[2]);
			}
			Vector2 corners[4];
			corners_of(Rect2(map.map_to_world(x, y), map.cell_size), transform, corners);
			const Vector2(&fixed)[4] = uv;
			_batch->quad(entry->texture.sdl_texture(), corners, fixed, colour, entry->texture.is_opaque());
		}
	}
	++_stats.drawn;
}

// The caller supplies the rectangle, so culling can come first and an off-screen item costs no
// texture lookup. An item on screen counts as drawn even if its texture turns out to be unusable.
void Renderer::_textured(const TextureRef& texture, const Rect2& local, const Rect2* source, bool flip_h, bool flip_v,
		const Transform2D& transform, Color colour, const Material* material) {
	double reach = material ? material->outline_reach() : 0.0;
	if (!_on_screen(local, transform, reach)) {
		++_stats.culled;
		return;
	}
	++_stats.drawn;
	TextureCache::Entry& entry = _textures->get(texture);
	if (!entry.texture) {
		return;
	}
	Quad quad;
	quad.entry = &entry;
	quad.material = material;
	quad.local = local;
	if (source) {
		quad.source = *source;
		quad.has_source = true;
	}
	quad.flip_h = flip_h;
	quad.flip_v = flip_v;
	_draw_quad(quad, transform, colour);
}

// Draws a prepared quad; `quad.entry` must be set and its size non-zero. Plain pictures leave
// early through the cheapest path that fits. The rest are layered in submission order: outline,
// body, flash.
void Renderer::_draw_quad(const Quad& quad, const Transform2D& transform, Color colour) {
	TextureCache::Entry& entry = *quad.entry;
	const Rect2& local = quad.local;
	const bool flip_h = quad.flip_h, flip_v = quad.flip_v;
	const Material* material = quad.material;
	Vector2 size(entry.size.width, entry.size.height);
	Rect2 src = quad.has_source ? quad.source : Rect2(Vector2(), size);
	// Pixels become fractions of the picture: columns 16 to 48 of 64 give 0.25 to 0.75. A flip
	// swaps the ends, so the same part is shown in reverse.
	double u0 = src.position.x / size.x, v0 = src.position.y / size.y;
	double u1 = src.end().x / size.x, v1 = src.end().y / size.y;
	if (flip_h) {
		std::swap(u0, u1);
	}
	if (flip_v) {
		std::swap(v0, v1);
	}
	Vector2 corners[4];
	corners_of(local, transform, corners);
	// Mirrored on screen and upright: the software renderer copies a mirrored
	// copy of the picture far faster than it flips one on each copy.
	const Texture* base = &entry.texture;
	// An exact comparison: a half turn whose sine is not quite zero counts as turned and goes to
	// draw_turned() instead.
	const bool upright = transform.x.y == 0.0 && transform.y.x == 0.0;
	// A flip and a negative scale on the same axis cancel out, hence the inequality.
	const bool mirror_h = flip_h != (transform.x.x < 0.0), mirror_v = flip_v != (transform.y.y < 0.0);
	const bool plain = !material || material->is_plain();
	if (_batch->is_software() && plain && upright && (mirror_h || mirror_v) && !entry.missing) {
		const Texture& mirrored = _textures->mirrored(entry, mirror_h, mirror_v);
		// Getting the entry's own texture back means there is no mirrored copy; base and
		// coordinates then stay as they are and the batch does the flipping.
		if (&mirrored != &entry.texture) {
			base = &mirrored;
			// Column u of the picture lies at 1 - u in the mirrored copy. A flipped 0.75 to 0.25
			// becomes 0.25 to 0.75, so the batch sees an unflipped copy.
			if (mirror_h) {
				u0 = 1.0 - u0;
				u1 = 1.0 - u1;
			}
			if (mirror_v) {
				v0 = 1.0 - v0;
				v1 = 1.0 - v1;
			}
		}
	}
	const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};

	// When draw_turned() refuses, nothing has been queued, and the quad goes on to be drawn as
	// triangles below.
	if (plain && !upright && _batch->is_software() && !entry.missing &&
			draw_turned(*_batch, *_textures, entry, src, local, flip_h, flip_v, transform, to_sdl_color(colour))) {
		return;
	}
	if (plain) {
		SDL_Color tint = to_sdl_color(colour);
		SDL_Texture* picture = base->sdl_texture();
		bool opaque = base->is_opaque();
		// A large see-through overlay (the damage vignette): the software
		// blitter is several times slower with an opacity per copy than with
		// the opacity baked into the picture.
		if (_batch->is_software() && base == &entry.texture && tint.a < 255 && tint.r == 255 && tint.g == 255 && tint.b == 255 &&
				size.x * size.y >= LARGE_FADED_PIXELS) {
			// The condition tests whether the texture is usable; if not, the opacity stays in the
			// tint. faded() starts from the unmirrored entry, which is why a mirrored base is
			// excluded above: its coordinates would not match.
			if (const Texture& faded = _textures->faded(entry, tint.a)) {
				picture = faded.sdl_texture();
				// The opacity is now in the pixels, so keeping it in the tint would apply it
				// twice. `opaque` has to be cleared as well: with full alpha it would make the
				// batch copy without blending, and the fade would be lost.
				tint.a = 255;
				opaque = false;
			}
		}
		_batch->quad(picture, corners, uv, tint, opaque);
		return;
	}

	// The outline bands, baked once per image, part and colours, under the body.
	if (material->has_outlines()) {
		std::array<Rgba8, Material::MAX_OUTLINES> colours{};
		for (std::size_t i = 0; i < colours.size(); ++i) {
			const Color& c = material->outline_colors[i];
			colours[i] = {c.r8(), c.g8(), c.b8(), c.a8()};
		}
		TextureCache::PixelRect part{static_cast<int>(std::lround(src.position.x)),
				static_cast<int>(std::lround(src.position.y)), static_cast<int>(std::lround(src.size.x)),
				static_cast<int>(std::lround(src.size.y))};
		TextureCache::Outline outline =
				_textures->outline(entry, part, colours, material->outline_count(), material->outline_width);
		if (outline.texture && part.width > 0 && part.height > 0) {
			// The padding is in image pixels; the local rectangle may stretch them.
			Vector2 pixel(local.size.x / part.width, local.size.y / part.height);
			// With a 16-pixel part shown 32 units wide, one pixel is 2 units, so a padding of 3
			// adds 6 units on each side and 12 to the width.
			Vector2 pad = pixel * outline.padding;
			Vector2 around[4];
			corners_of(Rect2(local.position - pad, local.size + pad * 2.0), transform, around);
			Color faded = colour;
			faded.a *= std::clamp(material->alpha, 0.0, 1.0);
			// The baked picture holds just this part and its padding, so it is drawn whole, with
			// the flips applied here rather than through the body's coordinates.
			_batch->quad(outline.texture->sdl_texture(), around, uv_whole(flip_h, flip_v), to_sdl_color(faded));
		}
	}

	// Mirrored copies are taken for plain materials alone, so `base` is the entry's own texture
	// here and `uv` also fits the recoloured and silhouette pictures.
	const Texture* body = base;
	if (material->desaturation > 0.0 || material->hue_shift != 0.0) {
		const Texture& recoloured = _textures->recoloured(entry, material->desaturation, material->hue_shift);
		if (recoloured) {
			body = &recoloured;
		}
	}
	_batch->quad(body->sdl_texture(), corners, uv, to_sdl_color(colour));

	if (material->flash_amount > 0.0) {
		const Texture& silhouette = _textures->silhouette(entry);
		Color flash = material->flash_color;
		// The flash fades with the item: an opaque flash colour at amount 0.5 on an item at alpha
		// 0.5 is drawn at 0.25. It has to follow the body, since it is blended over it.
		flash.a *= std::clamp(material->flash_amount, 0.0, 1.0) * colour.a;
		if (silhouette) {
			_batch->quad(silhouette.sdl_texture(), corners, uv, to_sdl_color(flash));
		}
	}
}

void Renderer::_fill_rect(const Rect2& local, const Transform2D& transform, Color colour) {
	// No texture is sampled, but the batch checks the coordinates for levelness before it looks at
	// the texture, so they must be those of an upright picture for the rectangle path to be taken.
	Vector2 c[4];
	corners_of(local, transform, c);
	// An untextured quad: upright, the software renderer fills it as a
	// rectangle, many times faster than as two triangles.
	_batch->quad(nullptr, c, uv_whole(false, false), to_sdl_color(colour));
}

void Renderer::_rect_ring(const Rect2& local, double width, const Transform2D& transform, Color colour) {
	// Limited to half the shorter side so that opposite strips never overlap: a 10x4 rectangle
	// with width 3 uses 2, and top and bottom fill it. An empty rectangle or zero width draws
	// nothing.
	double w = std::min({width, local.size.x * 0.5, local.size.y * 0.5});
	if (w <= 0.0) {
		return;
	}
	const Vector2 p = local.position, s = local.size;
	_fill_rect(Rect2(p.x, p.y, s.x, w), transform, colour);                     // top
	_fill_rect(Rect2(p.x, p.y + s.y - w, s.x, w), transform, colour);           // bottom
	// The side strips leave out the corners, which top and bottom already cover; otherwise a
	// see-through colour would be blended twice there.
	_fill_rect(Rect2(p.x, p.y + w, w, s.y - 2.0 * w), transform, colour);       // left
	_fill_rect(Rect2(p.x + s.x - w, p.y + w, w, s.y - 2.0 * w), transform, colour); // right
}

void Renderer::_draw_circle(double radius, bool filled, double width, const Transform2D& transform, Color colour) {
	if (radius <= 0.0) {
		return;
	}
	// About one segment per two pixels of screen radius: 100 gives 50, 10 is raised to 16, and
	// from 256 on it stays at 128.
	int segments = std::clamp(static_cast<int>(radius * scale_of(transform) / 2.0), 16, 128);
	// A line at least as wide as the radius brings the inner edge to the centre, so the ring
	// becomes a full disc.
	double inner = filled ? 0.0 : std::max(0.0, radius - width);
	// _points and _indices are scratch buffers shared with the other drawing methods. They can be
	// reused right after triangles() returns, because the batch copies their contents.
	_points.clear();
	_indices.clear();
	// Points are stored in pairs, outer at even places and inner at odd ones, which the index
	// arithmetic below relies on.
	for (int i = 0; i < segments; ++i) {
		Vector2 direction = Vector2::from_angle(TAU * i / segments);
		_points.push_back(transform.xform(direction * radius));
		_points.push_back(transform.xform(direction * inner));
	}
	auto n = static_cast<std::uint32_t>(segments);
	for (std::uint32_t i = 0; i < n; ++i) {
		// The last segment wraps round to point pair 0 and closes the circle.
		std::uint32_t j = (i + 1) % n;
		std::uint32_t o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * j, i1 = 2 * j + 1;
		if (filled) {
			_indices.insert(_indices.end(), {o0, o1, i0}); // every inner point is the centre
		} else {
			_indices.insert(_indices.end(), {o0, o1, i1, o0, i1, i0});
		}
	}
	_batch->triangles(_points, _indices, to_sdl_color(colour));
}

void Renderer::_draw_polyline(const std::vector<Vector2>& points, bool closed, double width,
		const Transform2D& transform, Color colour) {
	std::size_t count = points.size();
	if (count < 2 || width <= 0.0) {
		return;
	}
	// Three closed points make 3 segments, three open ones 2. Two closed points still make one, as
	// a way back would cover the same line again.
	std::size_t segments = closed && count > 2 ? count : count - 1;
	double half = width * 0.5;
	_points.clear();
	_indices.clear();
	for (std::size_t i = 0; i < segments; ++i) {
		Vector2 a = points[i], b = points[(i + 1) % count];
		Vector2 along = (b - a).normalized();
		// Repeated points have no direction, so neither a side nor caps can be worked out; the
		// segment is left out.
		if (along == Vector2()) {
			continue;
		}
		// Square caps half a width long close the gaps at the joints.
		Vector2 side = along.orthogonal() * half;
		// With width 6, a segment from (0, 0) to (10, 0) covers x from -3 to 13 and y from -3 to
		// 3. This happens before the transform, so the line's width scales with the item.
		a -= along * half;
		b += along * half;
		// Taken from the buffer's size, not from i * 4, because skipped segments add no points.
		auto base = static_cast<std::uint32_t>(_points.size());
		_points.push_back(transform.xform(a + side));
		_points.push_back(transform.xform(b + side));
		_points.push_back(transform.xform(b - side));
		_points.push_back(transform.xform(a - side));
		_indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
	}
	_batch->triangles(_points, _indices, to_sdl_color(colour));
}

} // namespace engine
