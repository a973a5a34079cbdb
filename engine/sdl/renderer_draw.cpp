// How the renderer draws each kind of item it knows, and material effects.
#include "engine/sdl/renderer.h"

#include "engine/core/animated_sprite_2d.h"
#include "engine/core/canvas_item.h"
#include "engine/core/line_2d.h"
#include "engine/core/material.h"
#include "engine/core/polygon_2d.h"
#include "engine/core/shape_drawable.h"
#include "engine/core/sprite_2d.h"
#include "engine/sdl/renderer_batch.h"
#include "engine/sdl/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
// Texture coordinates of a whole picture, mirrored as asked.
const Vector2 (&uv_whole(bool flip_h, bool flip_v))[4] {
	static constexpr Vector2 UV[4][4] = {
			{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
			{{1, 0}, {0, 0}, {0, 1}, {1, 1}},
			{{0, 1}, {1, 1}, {1, 0}, {0, 0}},
			{{1, 1}, {0, 1}, {0, 0}, {1, 0}},
	};
	return UV[(flip_h ? 1 : 0) + (flip_v ? 2 : 0)];
}

void corners_of(const Rect2& local, const Transform2D& transform, Vector2 (&out)[4]) {
	out[0] = transform.xform(local.position);
	out[1] = transform.xform(local.position + Vector2(local.size.x, 0.0));
	out[2] = transform.xform(local.end());
	out[3] = transform.xform(local.position + Vector2(0.0, local.size.y));
}

// A rough scale of the transform, for how finely to cut circles.
double scale_of(const Transform2D& transform) { return std::max(transform.x.length(), transform.y.length()); }
} // namespace

bool Renderer::_on_screen(const Rect2& local, const Transform2D& transform, double margin) const {
	if (!_options.cull) {
		return true;
	}
	Rect2 grown = local.grow(margin);
	Vector2 c[4];
	corners_of(grown, transform, c);
	double min_x = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), max_x = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
	double min_y = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), max_y = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
	return max_x >= 0.0 && max_y >= 0.0 && min_x <= _options.logical_size.width &&
		   min_y <= _options.logical_size.height;
}

bool Renderer::_draw_known(const CanvasItem& node, Drawable drawable, const Transform2D& transform, Color modulate) {
	const Material* material = node.get_material().get();
	if (drawable == Drawable::SPRITE) {
		auto* sprite = static_cast<const Sprite2D*>(&node);
		if (sprite->texture.is_empty()) {
			return true; // no texture set: nothing to show, nothing to report
		}
		TextureCache::Entry& entry = _textures->get(sprite->texture);
		Vector2 size(entry.size.width, entry.size.height);
		Rect2 source = sprite->source_rect(size);
		if (entry.missing) {
			// The placeholder fills the asked-for region (or its own size) whole.
			source = sprite->region_enabled ? Rect2(Vector2(), sprite->region_rect.size) : Rect2(Vector2(), size);
		}
		Rect2 local = sprite->local_rect(source.size);
		const Rect2* src = entry.missing ? nullptr : &source;
		_textured(sprite->texture, local, src, sprite->flip_h, sprite->flip_v, transform, modulate, material);
		return true;
	}
	if (drawable == Drawable::ANIMATED_SPRITE) {
		auto* animated = static_cast<const AnimatedSprite2D*>(&node);
		TextureRef texture = animated->current_texture();
		if (texture.is_empty()) {
			return true; // no frames: nothing to show
		}
		TextureCache::Entry& entry = _textures->get(texture);
		Vector2 size(entry.size.width, entry.size.height);
		Rect2 local((animated->centered ? size * -0.5 : Vector2()) + animated->offset, size);
		_textured(texture, local, nullptr, animated->flip_h, animated->flip_v, transform, modulate, material);
		return true;
	}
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
	return false;
}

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
	Vector2 size(entry.size.width, entry.size.height);
	Rect2 src = source ? *source : Rect2(Vector2(), size);
	double u0 = src.position.x / size.x, v0 = src.position.y / size.y;
	double u1 = src.end().x / size.x, v1 = src.end().y / size.y;
	if (flip_h) {
		std::swap(u0, u1);
	}
	if (flip_v) {
		std::swap(v0, v1);
	}
	const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
	Vector2 corners[4];
	corners_of(local, transform, corners);

	if (!material || material->is_plain()) {
		_batch->quad(entry.texture.sdl_texture(), corners, uv, to_sdl_color(colour));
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
			Vector2 pad = pixel * outline.padding;
			Vector2 around[4];
			corners_of(Rect2(local.position - pad, local.size + pad * 2.0), transform, around);
			Color faded = colour;
			faded.a *= std::clamp(material->alpha, 0.0, 1.0);
			_batch->quad(outline.texture->sdl_texture(), around, uv_whole(flip_h, flip_v), to_sdl_color(faded));
		}
	}

	const Texture* body = &entry.texture;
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
		flash.a *= std::clamp(material->flash_amount, 0.0, 1.0) * colour.a;
		if (silhouette) {
			_batch->quad(silhouette.sdl_texture(), corners, uv, to_sdl_color(flash));
		}
	}
}

void Renderer::_fill_rect(const Rect2& local, const Transform2D& transform, Color colour) {
	Vector2 c[4];
	corners_of(local, transform, c);
	SDL_Color sdl = to_sdl_color(colour);
	_batch->triangle(c[0], c[1], c[2], sdl);
	_batch->triangle(c[0], c[2], c[3], sdl);
}

void Renderer::_rect_ring(const Rect2& local, double width, const Transform2D& transform, Color colour) {
	double w = std::min({width, local.size.x * 0.5, local.size.y * 0.5});
	if (w <= 0.0) {
		return;
	}
	const Vector2 p = local.position, s = local.size;
	_fill_rect(Rect2(p.x, p.y, s.x, w), transform, colour);                     // top
	_fill_rect(Rect2(p.x, p.y + s.y - w, s.x, w), transform, colour);           // bottom
	_fill_rect(Rect2(p.x, p.y + w, w, s.y - 2.0 * w), transform, colour);       // left
	_fill_rect(Rect2(p.x + s.x - w, p.y + w, w, s.y - 2.0 * w), transform, colour); // right
}

void Renderer::_draw_circle(double radius, bool filled, double width, const Transform2D& transform, Color colour) {
	if (radius <= 0.0) {
		return;
	}
	int segments = std::clamp(static_cast<int>(radius * scale_of(transform) / 2.0), 16, 128);
	double inner = filled ? 0.0 : std::max(0.0, radius - width);
	_points.clear();
	_indices.clear();
	for (int i = 0; i < segments; ++i) {
		Vector2 direction = Vector2::from_angle(TAU * i / segments);
		_points.push_back(transform.xform(direction * radius));
		_points.push_back(transform.xform(direction * inner));
	}
	auto n = static_cast<std::uint32_t>(segments);
	for (std::uint32_t i = 0; i < n; ++i) {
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
	std::size_t segments = closed && count > 2 ? count : count - 1;
	double half = width * 0.5;
	_points.clear();
	_indices.clear();
	for (std::size_t i = 0; i < segments; ++i) {
		Vector2 a = points[i], b = points[(i + 1) % count];
		Vector2 along = (b - a).normalized();
		if (along == Vector2()) {
			continue;
		}
		// Square caps half a width long close the gaps at the joints.
		Vector2 side = along.orthogonal() * half;
		a -= along * half;
		b += along * half;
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
