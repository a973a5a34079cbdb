#pragma once

#include "engine/core/math.h"
#include "engine/sdl/software_blitter.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace engine {

class TextureCache;

// Collects triangles that share one texture (or none) and hands them to SDL
// in one call; a change of texture, or anyone drawing around it, flushes.
// Part of Renderer, usable on its own for immediate drawing.
//
// On SDL's software renderer an upright quad (unturned, whatever its scale
// or flip) is copied at once as a rectangle instead: the software triangle
// filler costs several times the blitter per pixel. A run of such copies of
// one texture still counts as one call. Where it can, SoftwareBlitter draws
// those copies itself, the same pixels several times faster.
class GeometryBatch {
public:
	explicit GeometryBatch(SDL_Renderer* renderer);
	~GeometryBatch();
	GeometryBatch(const GeometryBatch&) = delete;
	GeometryBatch& operator=(const GeometryBatch&) = delete;

	// A textured quad: the corners in screen pixels (top-left, top-right,
	// bottom-right, bottom-left) and the matching texture coordinates 0..1.
	// `opaque`: the texture has no see-through pixel, so an upright copy
	// without a see-through tint is copied over instead of blended.
	void quad(SDL_Texture* texture, const Vector2 (&corners)[4], const Vector2 (&uv)[4], SDL_Color colour,
			bool opaque = false);
	// Triangles given as index triples into `points` (screen pixels), untextured.
	void triangles(const std::vector<Vector2>& points, const std::vector<std::uint32_t>& indices, SDL_Color colour);
	void triangle(Vector2 a, Vector2 b, Vector2 c, SDL_Color colour);
	// Hands everything collected to SDL, and draws the copies the blitter holds.
	void flush();
	// The viewport (within the clip rectangle) set to `colour`, as an opaque
	// SDL fill sets it; leaves SDL's draw colour and blend mode (none) as that fill does.
	void fill_viewport(SDL_Color colour);
	// Hands the triangles collected to SDL; the blitter's copies may wait
	// (in the renderer's queue, which keeps their order with later copies).
	void hand_over() { _end_call(); }
	// Where output pixels lie: axis-aligned quads get their edges moved onto
	// them, so neighbouring tiles meet without seams or overlaps. `scale` is
	// output pixels per logical pixel, `origin` the viewport's corner in
	// logical pixels. Off by default.
	void set_pixel_grid(bool snap, Vector2 scale = {1, 1}, Vector2 origin = {});

	// Where an upright copy that SDL would scale may take a copy scaled in
	// advance instead (TextureCache::scaled), copied unscaled: the software
	// blitter scales several times slower than it copies. Null: none.
	// Only for output pixels the size of logical ones.
	void set_scaled_copies(TextureCache* cache) { _scaled_copies = cache; }

	// SDL's software renderer: upright quads go straight to its blitter.
	bool is_software() const { return _software; }
	int calls() const { return _calls; }
	int quads() const { return _quads; }
	void reset_counts() { _calls = _quads = 0; }

private:
	void _use(SDL_Texture* texture);
	// Ends a run of one texture: its triangles go to SDL (the blitter's copies may wait).
	void _end_call();
	void _flush_geometry();
	void _draw_queued();
	// The quad copied as a rectangle when the renderer is the software one; false when it cannot be.
	bool _copy_upright(SDL_Texture* texture, const Vector2 (&corners)[4], const Vector2 (&uv)[4], SDL_Color colour,
			bool opaque);
	bool _software = false;
	bool _copied = false; // a rectangle went to SDL since the last counted call
	double _snap_x(double x) const;
	double _snap_y(double y) const;
	SDL_Renderer* _renderer;
	SDL_Texture* _texture = nullptr;
	std::vector<SDL_Vertex> _vertices;
	std::vector<int> _indices;
	int _calls = 0;
	int _quads = 0;
	bool _snap = false;
	TextureCache* _scaled_copies = nullptr;
	std::unique_ptr<SoftwareBlitter> _blitter; // software renderer only
	Vector2 _grid_scale{1, 1};
	Vector2 _grid_origin;
};

// 0..1 real colour to SDL's bytes.
SDL_Color to_sdl_color(const Color& colour);

} // namespace engine
