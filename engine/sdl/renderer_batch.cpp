#include "engine/sdl/renderer_batch.h"

#include "engine/core/log.h"
#include "engine/sdl/pixel_coverage.h"
#include "engine/sdl/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
// Past this many vertices a batch is handed over anyway (keeps SDL's buffers small).
constexpr std::size_t MAX_VERTICES = 16384;

SDL_Vertex vertex(Vector2 p, SDL_Color colour, Vector2 uv) {
	return SDL_Vertex{SDL_FPoint{static_cast<float>(p.x), static_cast<float>(p.y)}, colour,
			SDL_FPoint{static_cast<float>(uv.x), static_cast<float>(uv.y)}};
}
} // namespace

SDL_Color to_sdl_color(const Color& colour) { return SDL_Color{colour.r8(), colour.g8(), colour.b8(), colour.a8()}; }

GeometryBatch::GeometryBatch(SDL_Renderer* renderer) : _renderer(renderer) {
	_software = SoftwareBlitter::is_software(renderer);
	if (_software) {
		_blitter = std::make_unique<SoftwareBlitter>(renderer);
		_blitter->set_deferred(true); // drawn together at flush(), or before SDL draws
	}
}

GeometryBatch::~GeometryBatch() = default;

void GeometryBatch::_use(SDL_Texture* texture) {
	if (texture != _texture || _vertices.size() >= MAX_VERTICES) {
		_end_call();
		_texture = texture;
	}
}

void GeometryBatch::_draw_queued() {
	if (_blitter) {
		_blitter->draw_queued();
	}
}

bool GeometryBatch::_copy_upright(
		SDL_Texture* texture, const Vector2 (&c)[4], const Vector2 (&uv)[4], SDL_Color colour, bool opaque) {
	// Corners clockwise from the top-left of the picture with the first edge
	// level: the picture is not turned (a flip keeps it upright).
	if (!(c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x) ||
			!(uv[0].y == uv[1].y && uv[1].x == uv[2].x && uv[2].y == uv[3].y && uv[3].x == uv[0].x)) {
		return false;
	}
	double left = std::min(c[0].x, c[1].x);
	double right = std::max(c[0].x, c[1].x);
	double top = std::min(c[0].y, c[3].y);
	double bottom = std::max(c[0].y, c[3].y);
	if (_snap) {
		left = _snap_x(left);
		right = _snap_x(right);
		top = _snap_y(top);
		bottom = _snap_y(bottom);
	}
	if (right <= left || bottom <= top) {
		return true; // nothing to cover
	}
	int width = 0;
	int height = 0;
	if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0) {
		return false;
	}
	if (texture != _texture || _vertices.size() >= MAX_VERTICES) {
		_end_call();
		_texture = texture;
	} else if (!_indices.empty()) {
		_flush_geometry(); // what was queued before draws first
	}
	const SDL_FRect dst{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
			static_cast<float>(bottom - top)};
	if (!texture) {
		// An opaque fill just sets the pixels, which the software renderer does far faster than blending.
		const SDL_BlendMode blend = colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
		SDL_SetRenderDrawBlendMode(_renderer, blend);
		SDL_SetRenderDrawColor(_renderer, colour.r, colour.g, colour.b, colour.a);
		if (!_blitter || !_blitter->fill(dst, colour, blend)) {
			_draw_queued(); // SDL draws this one
			SDL_RenderFillRectF(_renderer, &dst);
		}
		SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
		_copied = true;
		++_quads;
		return true;
	}
	const double u0 = std::min(uv[0].x, uv[1].x);
	const double u1 = std::max(uv[0].x, uv[1].x);
	const double v0 = std::min(uv[0].y, uv[3].y);
	const double v1 = std::max(uv[0].y, uv[3].y);
	SDL_Rect src{static_cast<int>(std::lround(u0 * width)), static_cast<int>(std::lround(v0 * height)),
			static_cast<int>(std::lround((u1 - u0) * width)), static_cast<int>(std::lround((v1 - v0) * height))};
	if (src.w <= 0 || src.h <= 0) {
		return true;
	}
	// The picture's left edge on the screen's right, or its top at the bottom: flipped.
	const bool flip_h = (uv[1].x < uv[0].x) != (c[1].x < c[0].x);
	const bool flip_v = (uv[3].y < uv[0].y) != (c[3].y < c[0].y);
	const auto flip = static_cast<SDL_RendererFlip>((flip_h ? SDL_FLIP_HORIZONTAL : 0) | (flip_v ? SDL_FLIP_VERTICAL : 0));
	// The software renderer copies to the whole pixels of the size asked for.
	const int out_w = static_cast<int>(dst.w), out_h = static_cast<int>(dst.h);
	if (_scaled_copies && flip == SDL_FLIP_NONE && (out_w != src.w || out_h != src.h) && out_w > 0 && out_h > 0) {
		// SDL scales a copy that crosses the screen's edge apart first, with its stretcher.
		int screen_w = 0, screen_h = 0;
		SDL_GetRendererOutputSize(_renderer, &screen_w, &screen_h);
		const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
		const bool crosses = x < 0 || y < 0 || x + out_w > screen_w || y + out_h > screen_h;
		if (SDL_Texture* scaled = _scaled_copies->scaled(texture, src, out_w, out_h, crosses)) {
			texture = scaled;
			src = SDL_Rect{0, 0, out_w, out_h};
		}
	}
	if (_blitter && _blitter->copy_texture(texture, src, dst, flip, colour, opaque)) {
		_copied = true;
		++_quads;
		return true;
	}
	_draw_queued(); // SDL draws this one
	// Only what differs from the texture's resting state is set: each
	// setting turns the software blitter onto a slower path.
	const bool tinted = colour.r != 255 || colour.g != 255 || colour.b != 255;
	if (tinted) {
		SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
	}
	if (colour.a != 255) {
		SDL_SetTextureAlphaMod(texture, colour.a);
	}
	SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
	const bool copied_over = opaque && colour.a == 255 && SDL_GetTextureBlendMode(texture, &blend) == 0 &&
							 blend == SDL_BLENDMODE_BLEND;
	if (copied_over) {
		SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE); // blending an opaque pixel just copies it
	}
	// A blended unscaled copy draws only the parts of the picture that show
	// (a fully see-through pixel leaves the screen as it is). The software
	// renderer turns every "Ex" copy into a new picture first, even
	// unturned: only flipped copies are "Ex" ones.
	if (flip != SDL_FLIP_NONE) {
		SDL_RenderCopyExF(_renderer, texture, &src, &dst, 0.0, nullptr, flip);
	} else if (copied_over || !PixelCoverage::copy_showing_parts(_renderer, texture, src, dst)) {
		SDL_RenderCopyF(_renderer, texture, &src, &dst);
	}
	if (copied_over) {
		SDL_SetTextureBlendMode(texture, blend);
	}
	if (tinted) {
		SDL_SetTextureColorMod(texture, 255, 255, 255);
	}
	if (colour.a != 255) {
		SDL_SetTextureAlphaMod(texture, 255);
	}
	_copied = true;
	++_quads;
	return true;
}

void GeometryBatch::fill_viewport(SDL_Color colour) {
	_end_call();
	SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
	SDL_SetRenderDrawColor(_renderer, colour.r, colour.g, colour.b, colour.a);
	if (_blitter && _blitter->fill_viewport(colour)) {
		return;
	}
	_draw_queued();
	SDL_RenderFillRect(_renderer, nullptr);
}

void GeometryBatch::set_pixel_grid(bool snap, Vector2 scale, Vector2 origin) {
	_snap = snap && scale.x > 0.0 && scale.y > 0.0;
	_grid_scale = scale;
	_grid_origin = origin;
}

double GeometryBatch::_snap_x(double x) const {
	return std::round((x + _grid_origin.x) * _grid_scale.x) / _grid_scale.x - _grid_origin.x;
}

double GeometryBatch::_snap_y(double y) const {
	return std::round((y + _grid_origin.y) * _grid_scale.y) / _grid_scale.y - _grid_origin.y;
}

void GeometryBatch::quad(SDL_Texture* texture, const Vector2 (&corners)[4], const Vector2 (&uv)[4], SDL_Color colour,
		bool opaque) {
	if (colour.a == 0) {
		return;
	}
	if (_software && _copy_upright(texture, corners, uv, colour, opaque)) {
		return;
	}
	_use(texture);
	int base = static_cast<int>(_vertices.size());
	const Vector2(&c)[4] = corners;
	bool upright = (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x) ||
				   (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y);
	for (int i = 0; i < 4; ++i) {
		Vector2 p = _snap && upright ? Vector2(_snap_x(c[i].x), _snap_y(c[i].y)) : c[i];
		_vertices.push_back(vertex(p, colour, uv[i]));
	}
	_indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
	++_quads;
}

void GeometryBatch::triangles(const std::vector<Vector2>& points, const std::vector<std::uint32_t>& indices,
		SDL_Color colour) {
	if (colour.a == 0 || indices.empty()) {
		return;
	}
	_use(nullptr);
	int base = static_cast<int>(_vertices.size());
	for (Vector2 p : points) {
		_vertices.push_back(vertex(p, colour, Vector2()));
	}
	for (std::uint32_t index : indices) {
		_indices.push_back(base + static_cast<int>(index));
	}
}

void GeometryBatch::triangle(Vector2 a, Vector2 b, Vector2 c, SDL_Color colour) {
	if (colour.a == 0) {
		return;
	}
	_use(nullptr);
	int base = static_cast<int>(_vertices.size());
	_vertices.push_back(vertex(a, colour, Vector2()));
	_vertices.push_back(vertex(b, colour, Vector2()));
	_vertices.push_back(vertex(c, colour, Vector2()));
	_indices.insert(_indices.end(), {base, base + 1, base + 2});
}

void GeometryBatch::flush() {
	_end_call();
	_draw_queued();
}

void GeometryBatch::_end_call() {
	if (_copied) {
		_copied = false;
		++_calls;
	}
	_flush_geometry();
}

void GeometryBatch::_flush_geometry() {
	if (_indices.empty()) {
		_vertices.clear();
		return;
	}
	_draw_queued();
	if (SDL_RenderGeometry(_renderer, _texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
				static_cast<int>(_indices.size())) != 0) {
		log_warning(std::string("Renderer: cannot draw geometry: ") + SDL_GetError());
	}
	++_calls;
	_vertices.clear();
	_indices.clear();
}

} // namespace engine
