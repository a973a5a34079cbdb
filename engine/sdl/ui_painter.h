#pragma once

#include "engine/core/math.h"
#include "engine/sdl/renderer.h"
#include "engine/ui/ui_canvas.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

namespace engine {

class CanvasItem;
class Control;
class DrawContext;
class Gui;
class SoftwareBlitter;
class TextureCache;

// Draws controls onto an SDL renderer: style boxes (flat with borders and
// rounded corners, nine-patch images), text through the controls' fonts,
// images through a TextureCache, clipping where a control clips its
// content, and the focus look of every focus context on a control. Works
// on a window's renderer and on a software renderer drawing into a surface.
//
// Coordinates are the GUI's (the game's base resolution), so on a window
// use a renderer with a logical size. Keep the painter no longer than the
// texture cache and renderer it was given.
//
// Use, either
//   painter.draw_gui(gui);                        // everything, after the world
// or, with the scene Renderer,
//   renderer.add_item_drawer(painter.item_drawer()); // screens in their layers
//   renderer.draw_tree(tree);
//   painter.draw_overlays(gui);                   // popups and the tooltip on top
// The GUI hit-tests the mouse in unmoved screen coordinates, so keep the
// canvas layers that hold controls at offset 0.
class UiPainter final : public UiCanvas {
public:
	// `textures` may be null: images then draw nothing.
	UiPainter(SDL_Renderer* renderer, TextureCache* textures);
	~UiPainter() override;

	// Every top control of the GUI in order, then top-level controls, open
	// popups and the tooltip.
	void draw_gui(Gui& gui);
	// Open popups, top-level controls and the tooltip.
	void draw_overlays(Gui& gui);
	// `root` and its visible descendants (not top-level ones), moved by `offset`.
	void draw_control(Control& root, Vector2 offset = {});
	// For Renderer::add_item_drawer: draws a control whose parent is no
	// control (with its subtree) where the layer's transform puts its
	// position (unscaled), and claims every other control (drawn with its
	// top control).
	// Only controls are offered to it.
	Renderer::ItemDrawer item_drawer();

	// UiCanvas, in the current control's coordinates.
	void draw_rect(const Rect2& rect, Color color) override;
	void draw_rect_outline(const Rect2& rect, Color color, double width) override;
	void draw_line(Vector2 from, Vector2 to, Color color, double width) override;
	void draw_style_box(const StyleBox& style, const Rect2& rect) override;
	void draw_text(const UiFont& font, int size, std::string_view text, Vector2 position, Color color) override;
	void draw_texture_rect(const TextureRef& texture, const Rect2& rect, Color modulate = Color(),
			const Rect2& source = Rect2()) override;
	Vector2 texture_size(const TextureRef& texture) override;
	void push_clip(const Rect2& rect) override;
	void pop_clip() override;

private:
	void _paint(Control& control, Vector2 offset, const std::optional<Rect2>& clip);
	void _set_clip(const std::optional<Rect2>& clip);
	void _drop_pushed_clips();
	void _fill_polygon(const std::vector<Vector2>& points, Color color);
	void _fill_ring(const std::vector<Vector2>& outer, const std::vector<Vector2>& inner, Color color);
	void _draw_tooltip(Gui& gui);
	// Within a painting, the blitter's copies wait to be drawn together at its end (or before SDL draws).
	void _defer(bool on, bool draw_copies = true);
	// `draw_copies` false: inside a scene's drawing, whose end draws the copies still queued.
	void _paint_root(Control& root, Vector2 offset, bool draw_copies);
	void _draw_queued();
	// A copy drawn by _blitter, with the texture's own blend mode; false when SDL has to draw it.
	bool _blit(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, int flip, Color colour,
			bool opaque = false);
	Color _tint(Color color) const { return color * _modulate; }

	SDL_Renderer* _renderer;
	TextureCache* _textures;
	bool _software = false; // SDL's software renderer: some pictures are prepared for its blitter
	std::unique_ptr<SoftwareBlitter> _blitter; // software renderer only
	int _deferring = 0; // paintings under way
	Gui* _gui = nullptr;
	Vector2 _origin;
	Color _modulate;
	std::optional<Rect2> _clip;
	std::vector<std::optional<Rect2>> _pushed_clips; // the clip before each push
};

} // namespace engine
