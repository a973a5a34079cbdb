#include "engine/sdl/renderer_batch.h"

#include "engine/core/log.h"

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

void GeometryBatch::_use(SDL_Texture* texture) {
	if (texture != _texture || _vertices.size() >= MAX_VERTICES) {
		flush();
		_texture = texture;
	}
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

void GeometryBatch::quad(SDL_Texture* texture, const Vector2 (&corners)[4], const Vector2 (&uv)[4], SDL_Color colour) {
	if (colour.a == 0) {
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
	if (_indices.empty()) {
		_vertices.clear();
		return;
	}
	if (SDL_RenderGeometry(_renderer, _texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
				static_cast<int>(_indices.size())) != 0) {
		log_warning(std::string("Renderer: cannot draw geometry: ") + SDL_GetError());
	}
	++_calls;
	_vertices.clear();
	_indices.clear();
}

} // namespace engine
