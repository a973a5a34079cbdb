#pragma once

#include "engine/core/math.h"
#include "engine/core/texture_ref.h"
#include "engine/sdl/rgba8.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

struct SDL_Renderer;

namespace engine {

class Camera2D;
class CanvasItem;
class Font;
class GeometryBatch;
class Material;
class Node;
class Particles2D;
class SceneTree;
class TextureCache;
class TileMap;
class Renderer;
class YSort;

// What a custom drawer (see Renderer::add_item_drawer) gets for one item.
// Positions are in the item's local coordinates unless said otherwise.
class DrawContext {
public:
	// Item-local to screen pixels (the layer's or camera's transform times
	// the item's global transform; for a canvas item that is not a Node2D,
	// the layer's transform alone).
	Transform2D transform;
	// The tint of the item (inherited modulate times self_modulate).
	Color modulate;

	void draw_texture(const TextureRef& texture, const Rect2& rect, Color colour = Color());
	void draw_rect(const Rect2& rect, Color colour, bool filled = true, double width = 1.0);
	// `text` with its top-left corner at `position`; the glyphs are not
	// scaled or turned by the transform, only placed.
	void draw_text(Font& font, std::string_view text, Vector2 position, Rgba8 colour, int outline = 0,
			Rgba8 outline_colour = {0, 0, 0, 255});
	// The SDL renderer for drawing by hand (what was batched is drawn first).
	SDL_Renderer* sdl_renderer();
	// The same for a painter that draws its copies through a SoftwareBlitter:
	// the batched triangles go to SDL, the blitter's waiting copies stay queued.
	SDL_Renderer* sdl_renderer_for_blitter();

private:
	friend class Renderer;
	explicit DrawContext(Renderer& renderer) : _renderer(renderer) {}
	Renderer& _renderer;
};

// Draws a scene tree with SDL: the world through the tree's current
// Camera2D (none: world pixels are screen pixels), then each visible
// CanvasLayer in layer order (negative layers go under the world). Inside a
// pass items are drawn by effective z_index, then in tree order, with the
// children of a YSort in its depth order. Hidden items hide their subtree,
// canvas layers inside it included. The camera's viewport_size is set to the
// logical size as it is used.
//
// Known items: Sprite2D, AnimatedSprite2D, ShapeDrawable2D, Polygon2D,
// Line2D, Particles2D (each particle a quad of its texture), TileMap (the
// cells on screen); sprites with their Material (outlines and their alpha,
// desaturation, hue shift, flash). Anything else (UI controls, labels) is offered to the drawers
// added with add_item_drawer, in order, until one takes it.
//
// Draws in logical pixels (the window's base size); quads that share a
// texture go to SDL in one call, and what lies off screen is skipped.
// Textures come from a TextureCache over `content_dir`. Destroy the
// renderer before the SDL renderer it draws with.
class Renderer {
public:
	struct Options {
		std::string content_dir;
		PixelSize logical_size{1920, 1080};
		Rgba8 clear_colour{0, 0, 0, 255};
		bool cull = true; // skip items wholly outside the screen
		// Put the edges of unturned quads on whole output pixels (no seams
		// between tiles, crisp pixel art).
		bool snap_to_pixels = true;
	};
	struct Stats {
		int items = 0;   // canvas items met (visible ones that draw or have children)
		int drawn = 0;   // items drawn
		int culled = 0;  // items skipped as off screen
		int quads = 0;   // textured quads handed to SDL
		int batches = 0; // SDL geometry calls
	};
	// Takes the item; true when it drew it (or wants nobody else to).
	using DrawItem = std::function<bool(const CanvasItem& item, DrawContext& context)>;
	// Whether a drawer may take items of the class of `item`: asked once
	// per class, so items of other classes are never offered to it.
	using TakesClass = std::function<bool(const CanvasItem& item)>;
	struct ItemDrawer {
		DrawItem draw;
		TakesClass takes_class; // empty: items of every class are offered
		template <class F, std::enable_if_t<std::is_constructible_v<DrawItem, F&&>, int> = 0>
		ItemDrawer(F&& draw_item) : draw(std::forward<F>(draw_item)) {} // NOLINT: a bare drawer converts
		ItemDrawer(DrawItem draw_item, TakesClass takes) : draw(std::move(draw_item)), takes_class(std::move(takes)) {}
	};

	Renderer(SDL_Renderer* renderer, Options options);
	~Renderer();
	Renderer(const Renderer&) = delete;
	Renderer& operator=(const Renderer&) = delete;

	// Clears to the clear colour, then draws the whole tree from its root.
	// Does not present.
	void draw_tree(SceneTree& tree);
	// Draws `root` and its subtree without clearing, through `camera` (the
	// current camera of root's tree when null; none outside a tree).
	void draw_subtree(Node& root, Camera2D* camera = nullptr);

	// Immediate drawing in screen pixels, over whatever is drawn.
	void draw_texture(const TextureRef& texture, const Rect2& rect, Color colour = Color());
	void draw_text(Font& font, std::string_view text, Vector2 position, Rgba8 colour, int outline = 0,
			Rgba8 outline_colour = {0, 0, 0, 255});
	// Hands every batched draw to SDL (done at the end of each draw call above).
	void flush();

	void add_item_drawer(ItemDrawer drawer);

	TextureCache& textures() { return *_textures; }
	const Stats& stats() const { return _stats; } // of the last draw_tree or draw_subtree
	SDL_Renderer* sdl_renderer() const { return _renderer; }
	PixelSize logical_size() const { return _options.logical_size; }
	void set_clear_colour(Rgba8 colour) { _options.clear_colour = colour; }

private:
	friend class DrawContext;
	// What the walk needs to know of a node's class, found once per class.
	enum class Drawable : std::uint8_t { NONE, SPRITE, ANIMATED_SPRITE, SHAPE, POLYGON, LINE, PARTICLES, TILE_MAP };
	struct Kind {
		bool known = false; // worked out (an entry of _kinds not yet filled is not)
		bool canvas_layer = false;
		bool canvas_item = false;
		bool node_2d = false;
		bool y_sort = false;
		Drawable drawable = Drawable::NONE;
		// Bit i: drawer i may take items of the class (past 32 drawers, all are asked).
		std::uint32_t drawers = 0;
	};
	struct Quad;
	struct Item;
	struct Layer;
	struct Walk;

	struct Sorted;
	struct SortScratch;

	// Each true when nothing was found to draw, nor can be until a child is
	// added somewhere below (a hidden subtree does not count).
	bool _collect(Node& node, const Walk& walk);
	bool _collect_children(Node& node, const Walk& walk, bool is_y_sort);
	void _collect_sorted(YSort& y_sort, const Walk& walk);
	int _new_layer(int number, const Transform2D& transform);
	void _draw_layers();
	void _draw_item(const Item& item, const Layer& layer);
	bool _draw_known(const CanvasItem& node, Drawable drawable, const Transform2D& transform, Color modulate);
	// A sprite's quad through `transform` (to screen pixels), counted as
	// drawn or culled; false when nothing is to be drawn.
	bool _prepare_sprite(const CanvasItem& node, Drawable drawable, const Transform2D& transform, Quad& quad);
	void _draw_quad(const Quad& quad, const Transform2D& transform, Color colour);
	void _draw_particles(const Particles2D& particles, const Transform2D& transform, Color modulate);
	void _draw_tile_map(const TileMap& map, const Transform2D& transform, Color modulate);
	const Kind& _kind_of(const Node& node);
	Kind _work_out_kind(const Node& node) const;
	// Whether the walk passes over a child by its parent's note on it
	// (Node::_child_render_classes): a childless node of a class that leaves
	// nothing in the walk, or a subtree this renderer marked as drawing nothing.
	bool _passes_over(std::uint16_t note) const;
	// Asks for the memory of a node's first children the walk will read.
	void _prefetch_first_children(const Node& node) const;
	static std::uint16_t _new_mark();

	void _textured(const TextureRef& texture, const Rect2& local, const Rect2* source, bool flip_h,
			bool flip_v, const Transform2D& transform, Color colour, const Material* material);
	void _draw_circle(double radius, bool filled, double width, const Transform2D& transform, Color colour);
	void _draw_polyline(const std::vector<Vector2>& points, bool closed, double width, const Transform2D& transform,
			Color colour);
	void _fill_rect(const Rect2& local, const Transform2D& transform, Color colour);
	void _rect_ring(const Rect2& local, double width, const Transform2D& transform, Color colour);
	bool _on_screen(const Rect2& local, const Transform2D& transform, double margin) const;

	SDL_Renderer* _renderer;
	Options _options;
	std::unique_ptr<TextureCache> _textures;
	std::unique_ptr<GeometryBatch> _batch;
	std::vector<ItemDrawer> _drawers;
	// By the class number each node keeps (Node::_render_class): a scene
	// has a few dozen classes, so this stays small and the walk reads no
	// type information per node.
	std::vector<Kind> _kinds;
	Kind _unnumbered_kind; // for a class past the last number
	// This renderer's note on a subtree that draws nothing for it; a new one
	// whenever the drawers change.
	std::uint16_t _mark = _new_mark();
	// Per depth of nested y-sorted nodes: their children's lists, kept
	// between frames for their buffers.
	std::vector<std::unique_ptr<SortScratch>> _sort_scratch;
	std::size_t _sort_depth = 0;
	std::vector<Layer> _layers; // kept between frames for their buffers
	int _layer_count = 0;
	std::vector<Layer*> _layer_order; // scratch: the layers in drawing order
	std::vector<std::uint64_t> _z_order; // scratch: a layer's items by z, then number
	std::vector<Vector2> _points; // scratch
	std::vector<std::uint32_t> _indices; // scratch
	Stats _stats;
	Transform2D _layer_transform; // of the layer being drawn: world-space particles use it
};

} // namespace engine
