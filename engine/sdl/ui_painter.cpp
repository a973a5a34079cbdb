/*
 * Paints a tree of UI controls, with their boxes, text, pictures and tooltip, through an SDL
 * renderer. The recursive walk sets an origin, a modulate colour and a clip for one control at a
 * time, and the draw methods read that shared state, so their coordinates are local to the control
 * being painted. Picture and text copies are first offered to a software blitter, which may queue
 * them, and fall back to SDL when it declines. Shapes go straight to SDL. Nested paint calls share
 * a deferral count, so the queue is drawn when the outermost one ends, or earlier when a direct
 * SDL draw needs it.
 */
#include "engine/sdl/ui_painter.h"

#include "engine/sdl/font.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/pixel_coverage.h"
#include "engine/sdl/software_blitter.h"
#include "engine/sdl/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"
#include "engine/ui/popup_panel.h"
#include "engine/ui/style_box.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_font.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int CORNER_SEGMENTS = 6;
// Pictures stretched over at least this many pixels are stretched once in advance in software.
constexpr double LARGE_STRETCH_PIXELS = 512.0 * 512.0;

SDL_Color to_sdl(Color c) { return {c.r8(), c.g8(), c.b8(), c.a8()}; }

// An empty optional means "no clip", while a rectangle of zero size means "nothing shows". Areas
// that don't meet give the latter: x ranges 0..10 and 20..30 start at 20 with width max(0, -10) =
// 0.
std::optional<Rect2> intersect(const std::optional<Rect2>& a, const Rect2& b) {
	if (!a) {
		return b;
	}
	double x0 = std::max(a->position.x, b.position.x), y0 = std::max(a->position.y, b.position.y);
	double x1 = std::min(a->end().x, b.end().x), y1 = std::min(a->end().y, b.end().y);
	return Rect2(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
}

// The outline of a rounded rectangle, clockwise from the top-left corner,
// always 4 * (CORNER_SEGMENTS + 1) points so two outlines pair up as a ring.
std::vector<Vector2> rounded_rect(const Rect2& r, const double (&radius)[4]) {
	std::vector<Vector2> points;
	points.reserve(4 * (CORNER_SEGMENTS + 1));
	// A radius is held to half the shorter side, so neighbouring corners cannot overlap: on a 100
	// x 20 box a radius of 16 becomes 10.
	double limit = std::max(0.0, std::min(r.size.x, r.size.y) / 2.0);
	const Vector2 centres[4] = {{r.position.x, r.position.y}, {r.end().x, r.position.y}, {r.end().x, r.end().y},
			{r.position.x, r.end().y}};
	const Vector2 inward[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
	for (int corner = 0; corner < 4; ++corner) {
		double rad = std::clamp(radius[corner], 0.0, limit);
		Vector2 centre = centres[corner] + inward[corner] * rad;
		// With y pointing down, PI is the left end of the top-left arc and growing angles run
		// clockwise on screen. A radius of 0 still adds all its points, on top of each other,
		// which keeps the count fixed.
		double start = PI + corner * PI / 2.0;
		for (int i = 0; i <= CORNER_SEGMENTS; ++i) {
			double angle = start + (PI / 2.0) * i / CORNER_SEGMENTS;
			points.push_back(centre + Vector2(std::cos(angle), std::sin(angle)) * rad);
		}
	}
	return points;
}
} // namespace

// The blitter exists for a software renderer only; elsewhere it stays null, and _blit(), _defer()
// and _draw_queued() test for that.
UiPainter::UiPainter(SDL_Renderer* renderer, TextureCache* textures) : _renderer(renderer), _textures(textures) {
	_software = SoftwareBlitter::is_software(renderer);
	if (_software) {
		_blitter = std::make_unique<SoftwareBlitter>(renderer);
	}
}

// Defaulted here, where SoftwareBlitter is a complete type, as deleting it through the unique_ptr
// requires.
UiPainter::~UiPainter() = default;

// False means nothing was copied, either because there is no blitter or because it declined. The
// caller must then draw the picture through SDL itself, after _draw_queued().
bool UiPainter::_blit(
		SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, int flip, Color colour, bool opaque) {
	const SDL_Color mod{colour.r8(), colour.g8(), colour.b8(), colour.a8()};
	return _blitter && _blitter->copy_texture(texture, source, target, static_cast<SDL_RendererFlip>(flip), mod, opaque);
}

// Calls nest and must come in pairs. draw_gui() raises the count to 1, draw_overlays() inside it
// to 2 and each control root to 3; the queue is drawn only when the count is back at 0. With
// `draw_copies` false the copies stay queued for someone else to draw.
void UiPainter::_defer(bool on, bool draw_copies) {
	if (!_blitter) {
		return;
	}
	_deferring += on ? 1 : -1;
	_blitter->set_deferred(_deferring > 0);
	if (_deferring == 0 && draw_copies) {
		_blitter->draw_queued();
	}
}

// Has to run before anything is drawn directly with SDL. Copies still waiting in the queue would
// otherwise land on top of a shape that was painted after them.
void UiPainter::_draw_queued() {
	if (_blitter) {
		_blitter->draw_queued();
	}
}

// Ordinary roots come first, then the top-level ones and the tooltip, so overlays cover the rest.
// The outer _defer() pair keeps one queue open across both passes.
void UiPainter::draw_gui(Gui& gui) {
	_defer(true);
	_gui = &gui;
	for (Control* root : gui.root_controls()) {
		if (!root->top_level && root->is_visible_in_tree()) {
			draw_control(*root);
		}
	}
	draw_overlays(gui);
	_defer(false);
}

void UiPainter::draw_overlays(Gui& gui) {
	_defer(true);
	_gui = &gui;
	for (Control* root : gui.root_controls()) {
		if (root->top_level && root->is_visible_in_tree()) {
			draw_control(*root);
		}
	}
	_draw_tooltip(gui);
	_set_clip(std::nullopt);
	_defer(false);
}

void UiPainter::draw_control(Control& root, Vector2 offset) { _paint_root(root, offset, true); }

// Starts without a parent clip and removes the clip at the end, so the renderer isn't left clipped
// to the last control painted. A Gui set by an earlier call is kept; the root's own is looked up
// only when there is none.
void UiPainter::_paint_root(Control& root, Vector2 offset, bool draw_copies) {
	if (!_gui) {
		_gui = root.get_gui();
	}
	_defer(true);
	_paint(root, offset, std::nullopt);
	_set_clip(std::nullopt);
	_defer(false, draw_copies);
}

// The returned drawer captures `this`, so the painter must outlive it. It returns true for
// controls it doesn't paint as well: a child is painted by its parent's _paint(), and top-level
// controls are left to draw_overlays().
Renderer::ItemDrawer UiPainter::item_drawer() {
	auto draw = [this](const CanvasItem& item, DrawContext& context) {
		auto* control = dynamic_cast<const Control*>(&item);
		if (!control) {
			return false;
		}
		if (!control->get_parent_control() && !control->top_level) {
			// What the scene renderer batched goes to SDL first; its blitter's
			// copies and ours share one queue, drawn by the scene's end.
			context.sdl_renderer_for_blitter();
			// Placed through the layer's whole transform, so a control in the
			// world (a floating text) stays on its point whatever the zoom;
			// its size is not scaled.
			Vector2 global = control->get_global_position();
			// Only the root's position goes through the transform. With a zoom of 2, a root at
			// (100, 50) lands on (200, 100), an offset of (100, 50); a child at (110, 50) gets the
			// same offset and stays 10 pixels to its right.
			_paint_root(const_cast<Control&>(*control), context.transform.xform(global) - global, false);
		}
		return true;
	};
	return Renderer::ItemDrawer(draw, [](const CanvasItem& item) { return dynamic_cast<const Control*>(&item) != nullptr; });
}

// Paints a control, its children, then its _draw_over() on top of them. `offset` is passed down
// unchanged because the positions are already global. Top-level children are skipped, and a hidden
// control hides its whole subtree.
void UiPainter::_paint(Control& control, Vector2 offset, const std::optional<Rect2>& parent_clip) {
	if (!control.is_visible()) {
		return;
	}
	Vector2 global = control.get_global_position() + offset;
	std::optional<Rect2> clip = parent_clip;
	if (control.clip_contents) {
		clip = intersect(parent_clip, Rect2(global, control.get_size()));
	}
	// An empty clip skips the control's own drawing and its whole subtree, but not the focus mark
	// below.
	bool clipped_away = clip && (clip->size.x <= 0.0 || clip->size.y <= 0.0);
	Color modulate = control.get_draw_modulate();
	if (!clipped_away) {
		_origin = global;
		_modulate = modulate;
		_set_clip(clip);
		control._draw(*this);
		// Clips the control pushed and didn't pop end here, so they cannot leak into its children.
		_drop_pushed_clips();
		for (Node* node : control.get_children()) {
			if (auto* child = dynamic_cast<Control*>(node); child && !child->top_level) {
				_paint(*child, offset, clip);
			}
		}
		// Painting the children has overwritten the origin, modulate and clip, so they are set
		// again before the control draws over them.
		_origin = global;
		_modulate = modulate;
		_set_clip(clip);
		control._draw_over(*this);
		_drop_pushed_clips();
	}
	if (control.has_focus_anywhere()) {
		_origin = global;
		_modulate = modulate;
		// The focus mark uses the parent's clip, so a control with clip_contents doesn't cut off a
		// mark that reaches outside its own rectangle.
		_set_clip(parent_clip);
		Button::draw_focus(*this, control);
	}
}

// `rect` is relative to the current origin. A pushed clip can only narrow the one in force, and
// that one is saved for pop_clip(), which does nothing when there is no matching push.
void UiPainter::push_clip(const Rect2& rect) {
	_pushed_clips.push_back(_clip);
	_set_clip(intersect(_clip, Rect2(_origin + rect.position, rect.size)));
}

void UiPainter::pop_clip() {
	if (_pushed_clips.empty()) {
		return;
	}
	std::optional<Rect2> previous = _pushed_clips.back();
	_pushed_clips.pop_back();
	_set_clip(previous);
}

void UiPainter::_drop_pushed_clips() {
	if (!_pushed_clips.empty()) {
		// The front entry is the clip from before the first push, so restoring it undoes the whole
		// stack at once.
		_set_clip(_pushed_clips.front());
		_pushed_clips.clear();
	}
}

void UiPainter::_set_clip(const std::optional<Rect2>& clip) {
	_clip = clip;
	if (!clip) {
		SDL_RenderSetClipRect(_renderer, nullptr);
		return;
	}
	SDL_Rect rect{static_cast<int>(std::floor(clip->position.x)), static_cast<int>(std::floor(clip->position.y)),
			static_cast<int>(std::ceil(clip->size.x)), static_cast<int>(std::ceil(clip->size.y))};
	SDL_RenderSetClipRect(_renderer, &rect);
}

void UiPainter::draw_rect(const Rect2& rect, Color color) {
	Color c = _tint(color);
	if (c.a <= 0.0) {
		return;
	}
	SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
	SDL_SetRenderDrawColor(_renderer, c.r8(), c.g8(), c.b8(), c.a8());
	SDL_FRect r{static_cast<float>(_origin.x + rect.position.x), static_cast<float>(_origin.y + rect.position.y),
			static_cast<float>(rect.size.x), static_cast<float>(rect.size.y)};
	_draw_queued();
	SDL_RenderFillRectF(_renderer, &r);
}

void UiPainter::draw_rect_outline(const Rect2& rect, Color color, double width) {
	// The width is held to half of each side so that opposite bars cannot cross: a 10 x 6
	// rectangle asked for 4 gets 3. The side bars run between the top and bottom ones, so a
	// see-through colour isn't blended twice at the corners.
	width = std::min({width, rect.size.x / 2.0, rect.size.y / 2.0});
	draw_rect({rect.position, {rect.size.x, width}}, color);
	draw_rect({{rect.position.x, rect.end().y - width}, {rect.size.x, width}}, color);
	draw_rect({{rect.position.x, rect.position.y + width}, {width, rect.size.y - 2 * width}}, color);
	draw_rect({{rect.end().x - width, rect.position.y + width}, {width, rect.size.y - 2 * width}}, color);
}

void UiPainter::draw_line(Vector2 from, Vector2 to, Color color, double width) {
	Vector2 along = (to - from).normalized();
	// Without a direction there is no side to widen towards, so a line between equal points draws
	// nothing. Other lines end exactly at `from` and `to`, without caps.
	if (along == Vector2()) {
		return;
	}
	Vector2 side = along.orthogonal() * (width / 2.0);
	_fill_polygon({from + side, to + side, to - side, from - side}, color);
}

void UiPainter::_fill_polygon(const std::vector<Vector2>& points, Color color) {
	Color c = _tint(color);
	if (points.size() < 3 || c.a <= 0.0) {
		return;
	}
	SDL_Color sdl = to_sdl(c);
	std::vector<SDL_Vertex> vertices;
	vertices.reserve(points.size());
	for (Vector2 p : points) {
		vertices.push_back({{static_cast<float>(_origin.x + p.x), static_cast<float>(_origin.y + p.y)}, sdl, {0, 0}});
	}
	std::vector<int> indices;
	// A fan of triangles from point 0, which fills convex outlines correctly. The 28 points of a
	// rounded rectangle give 26 triangles.
	for (std::size_t i = 1; i + 1 < points.size(); ++i) {
		indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
	}
	_draw_queued();
	SDL_RenderGeometry(_renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
			static_cast<int>(indices.size()));
}

void UiPainter::_fill_ring(const std::vector<Vector2>& outer, const std::vector<Vector2>& inner, Color color) {
	Color c = _tint(color);
	// Point i of one outline is joined to point i of the other, so outlines of different length
	// cannot be paired and draw nothing.
	if (outer.size() != inner.size() || outer.size() < 3 || c.a <= 0.0) {
		return;
	}
	SDL_Color sdl = to_sdl(c);
	std::vector<SDL_Vertex> vertices;
	const int n = static_cast<int>(outer.size());
	for (const auto* ring : {&outer, &inner}) {
		for (Vector2 p : *ring) {
			vertices.push_back({{static_cast<float>(_origin.x + p.x), static_cast<float>(_origin.y + p.y)}, sdl, {0, 0}});
		}
	}
	std::vector<int> indices;
	for (int i = 0; i < n; ++i) {
		int j = (i + 1) % n;
		// Outer points are vertices 0..n-1 and inner ones n..2n-1. Each step fills the strip
		// between points i and j with two triangles, and the modulo closes the ring from the last
		// point back to the first.
		indices.insert(indices.end(), {i, j, n + i, j, n + j, n + i});
	}
	_draw_queued();
	SDL_RenderGeometry(_renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
			static_cast<int>(indices.size()));
}

// A flat box is drawn as polygons, a textured one as nine patches: corners at their own size,
// edges and centre stretched. Other kinds of style, or a textured one without a cache or picture,
// draw nothing.
void UiPainter::draw_style_box(const StyleBox& style, const Rect2& rect) {
	if (auto* flat = dynamic_cast<const StyleBoxFlat*>(&style)) {
		Rect2 outer(rect.position - Vector2(flat->expand_margin[SIDE_LEFT], flat->expand_margin[SIDE_TOP]),
				rect.size + Vector2(flat->expand_margin[SIDE_LEFT] + flat->expand_margin[SIDE_RIGHT],
									flat->expand_margin[SIDE_TOP] + flat->expand_margin[SIDE_BOTTOM]));
		if (outer.size.x <= 0.0 || outer.size.y <= 0.0) {
			return;
		}
		double radius[4];
		for (int i = 0; i < 4; ++i) {
			radius[i] = flat->corner_radius[i];
		}
		const int* border = flat->border_width;
		Rect2 inner(outer.position + Vector2(border[SIDE_LEFT], border[SIDE_TOP]),
				outer.size - Vector2(border[SIDE_LEFT] + border[SIDE_RIGHT], border[SIDE_TOP] + border[SIDE_BOTTOM]));
		inner.size = {std::max(0.0, inner.size.x), std::max(0.0, inner.size.y)};
		double inner_radius[4];
		int widest = *std::max_element(border, border + 4);
		for (int i = 0; i < 4; ++i) {
			// The inner corners shrink by the widest border on any side: radius 8 with borders of
			// 1, 1, 1 and 3 gives 5, and a border wider than the radius gives square corners.
			inner_radius[i] = std::max(0.0, radius[i] - widest);
		}
		std::vector<Vector2> outer_points = rounded_rect(outer, radius);
		if (!flat->has_border()) {
			if (flat->draw_center) {
				_fill_polygon(outer_points, flat->bg_color);
			}
			return;
		}
		std::vector<Vector2> inner_points = rounded_rect(inner, inner_radius);
		// With a border, the background fills only the inner shape, so a see-through border shows
		// what is behind the box and not the background colour.
		if (flat->draw_center && inner.size.x > 0.0 && inner.size.y > 0.0) {
			_fill_polygon(inner_points, flat->bg_color);
		}
		_fill_ring(outer_points, inner_points, flat->border_color);
		return;
	}
	auto* textured = dynamic_cast<const StyleBoxTexture*>(&style);
	if (!textured || !_textures || textured->texture.is_empty()) {
		return;
	}
	TextureCache::Entry& entry = _textures->get(textured->texture);
	SDL_Texture* texture = entry.texture.sdl_texture();
	if (!texture) {
		return;
	}
	Color c = _tint(textured->modulate);
	SDL_SetTextureColorMod(texture, c.r8(), c.g8(), c.b8());
	SDL_SetTextureAlphaMod(texture, c.a8());
	const double w = entry.size.width, h = entry.size.height;
	const int* m = textured->patch_margin;
	// The cuts between patches, in the picture and on screen. A picture 32 wide with margins of 8
	// is cut at 0, 8, 24 and 32; drawn 200 wide at x = 100 it lands on 100, 108, 292 and 300, so
	// the middle 16 pixels stretch over 184.
	const double sx[4] = {0, static_cast<double>(m[SIDE_LEFT]), w - m[SIDE_RIGHT], w};
	const double sy[4] = {0, static_cast<double>(m[SIDE_TOP]), h - m[SIDE_BOTTOM], h};
	Vector2 p = _origin + rect.position;
	const double dx[4] = {p.x, p.x + m[SIDE_LEFT], p.x + rect.size.x - m[SIDE_RIGHT], p.x + rect.size.x};
	const double dy[4] = {p.y, p.y + m[SIDE_TOP], p.y + rect.size.y - m[SIDE_BOTTOM], p.y + rect.size.y};
	for (int row = 0; row < 3; ++row) {
		for (int column = 0; column < 3; ++column) {
			if (row == 1 && column == 1 && !textured->draw_center) {
				continue;
			}
			SDL_Rect src{static_cast<int>(sx[column]), static_cast<int>(sy[row]),
					static_cast<int>(sx[column + 1] - sx[column]), static_cast<int>(sy[row + 1] - sy[row])};
			SDL_FRect dst{static_cast<float>(dx[column]), static_cast<float>(dy[row]),
					static_cast<float>(dx[column + 1] - dx[column]), static_cast<float>(dy[row + 1] - dy[row])};
			// Margins that leave no room for a patch make its width or height zero or negative,
			// and that patch is skipped.
			if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0 && !_blit(texture, src, dst, SDL_FLIP_NONE, c)) {
				_draw_queued();
				SDL_RenderCopyF(_renderer, texture, &src, &dst);
			}
		}
	}
	// The texture belongs to the cache and is used again by later draws, so the tint must not stay
	// on it.
	SDL_SetTextureColorMod(texture, 255, 255, 255);
	SDL_SetTextureAlphaMod(texture, 255);
}

void UiPainter::draw_text(const UiFont& font, int size, std::string_view text, Vector2 position, Color color) {
	// Only fonts the SDL layer opened can be drawn here.
	auto* sized = dynamic_cast<Font*>(font.get(size));
	Color c = _tint(color);
	if (!sized || text.empty() || c.a <= 0.0) {
		return;
	}
	Color outline = font.outline_color();
	// The text is rendered with opaque colours and its opacity is applied at the copy, so a fading
	// text asks for the same picture at each step.
	const Texture* texture = sized->render_text(_renderer, text, {c.r8(), c.g8(), c.b8(), 255}, font.outline_size(),
			{outline.r8(), outline.g8(), outline.b8(), 255});
	if (!texture || !texture->sdl_texture()) {
		return;
	}
	SDL_Texture* sdl = texture->sdl_texture();
	SDL_SetTextureAlphaMod(sdl, c.a8());
	PixelSize px = texture->size();
	// Rounded down to whole pixels, since a text picture placed between pixels would be resampled.
	SDL_FRect dst{static_cast<float>(std::floor(_origin.x + position.x)), static_cast<float>(std::floor(_origin.y + position.y)),
			static_cast<float>(px.width), static_cast<float>(px.height)};
	// Only the parts of the text that show: a fading text takes SDL's
	// slowest blend, which pays as much for a clear pixel as for ink.
	const SDL_Rect whole{0, 0, px.width, px.height};
	// The colour is already in the rendered pixels, so the copy passes white and only the opacity.
	if (!_blit(sdl, whole, dst, SDL_FLIP_NONE, Color(1, 1, 1, c.a))) {
		_draw_queued();
		if (!_software || !PixelCoverage::copy_showing_parts(_renderer, sdl, whole, dst)) {
			SDL_RenderCopyF(_renderer, sdl, nullptr, &dst);
		}
	}
	SDL_SetTextureAlphaMod(sdl, 255);
}

// A `source` with a zero side means the whole picture, and a negative side mirrors it on that
// axis.
void UiPainter::draw_texture_rect(const TextureRef& texture, const Rect2& rect, Color modulate, const Rect2& source) {
	if (!_textures || texture.is_empty() || rect.size.x <= 0.0 || rect.size.y <= 0.0) {
		return;
	}
	TextureCache::Entry& entry = _textures->get(texture);
	const Texture* picture = &entry.texture;
	if (!picture->sdl_texture()) {
		return;
	}
	Color c = _tint(modulate);
	int flip = SDL_FLIP_NONE;
	SDL_Rect src{0, 0, entry.size.width, entry.size.height};
	if (source.size.x != 0.0 && source.size.y != 0.0) {
		Rect2 s = source;
		if (s.size.x < 0.0) {
			// A negative width reaches left from its position: x = 32 with width -32 becomes x = 0
			// with width 32, flipped.
			flip |= SDL_FLIP_HORIZONTAL;
			s.position.x += s.size.x;
			s.size.x = -s.size.x;
		}
		if (s.size.y < 0.0) {
			flip |= SDL_FLIP_VERTICAL;
			s.position.y += s.size.y;
			s.size.y = -s.size.y;
		}
		src = {static_cast<int>(std::lround(s.position.x)), static_cast<int>(std::lround(s.position.y)),
				static_cast<int>(std::lround(s.size.x)), static_cast<int>(std::lround(s.size.y))};
	}
	SDL_FRect dst{static_cast<float>(_origin.x + rect.position.x), static_cast<float>(_origin.y + rect.position.y),
			static_cast<float>(rect.size.x), static_cast<float>(rect.size.y)};
	// In software, a large picture stretched whole (a backdrop) is copied
	// from a copy made at its size once, instead of stretched every frame.
	const SDL_Rect whole{0, 0, entry.size.width, entry.size.height};
	const PixelSize covered{static_cast<int>(std::lround(rect.size.x)), static_cast<int>(std::lround(rect.size.y))};
	// Applies to an unflipped, whole picture whose target has another size and is large enough:
	// 1280 x 720 shown at 1920 x 1080 covers 2,073,600 pixels, over the limit of 262,144. The
	// placeholder is left out.
	if (_software && !entry.missing && flip == SDL_FLIP_NONE && src.x == whole.x && src.y == whole.y &&
			src.w == whole.w && src.h == whole.h && (covered.width != whole.w || covered.height != whole.h) &&
			static_cast<double>(covered.width) * covered.height >= LARGE_STRETCH_PIXELS) {
		const Texture& stretched = _textures->stretched(entry, covered);
		// The cache may hand back the original picture instead of a stretched copy. The source
		// must then stay as it was, since `covered` would not match that picture's size.
		if (&stretched != &entry.texture) {
			picture = &stretched;
			src = {0, 0, covered.width, covered.height};
		}
	}
	SDL_Texture* sdl = picture->sdl_texture();
	if (_blit(sdl, src, dst, flip, c, picture->is_opaque())) {
		return;
	}
	_draw_queued();
	// The blitter got the tint as an argument, so the texture itself is changed only on this SDL
	// path. Each setting changed here is put back below, because the cached texture is shared with
	// later draws.
	const bool tinted = c.r8() != 255 || c.g8() != 255 || c.b8() != 255;
	if (tinted) {
		SDL_SetTextureColorMod(sdl, c.r8(), c.g8(), c.b8());
	}
	if (c.a8() != 255) {
		SDL_SetTextureAlphaMod(sdl, c.a8());
	}
	// Blending an opaque picture just copies it, which the software blitter does far faster.
	const bool copied_over = _software && picture->is_opaque() && c.a8() == 255;
	if (copied_over) {
		SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_NONE);
	}
	if (flip == SDL_FLIP_NONE) {
		SDL_RenderCopyF(_renderer, sdl, &src, &dst); // a software "Ex" copy makes a new picture first
	} else {
		SDL_RenderCopyExF(_renderer, sdl, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
	}
	if (copied_over) {
		SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
	}
	if (tinted) {
		SDL_SetTextureColorMod(sdl, 255, 255, 255);
	}
	if (c.a8() != 255) {
		SDL_SetTextureAlphaMod(sdl, 255);
	}
}

// Asks the Gui when one is known and otherwise the cache, which loads the image on first use. An
// empty reference, or neither source, gives a zero size.
Vector2 UiPainter::texture_size(const TextureRef& texture) {
	if (texture.is_empty()) {
		return {};
	}
	if (_gui) {
		return _gui->texture_size(texture);
	}
	if (_textures) {
		TextureCache::Entry& entry = _textures->get(texture);
		return {static_cast<double>(entry.size.width), static_cast<double>(entry.size.height)};
	}
	return {};
}

// Draws nothing without a text, a theme and a default font. It sets the origin, modulate and clip
// itself, since those still hold values from the last control painted.
void UiPainter::_draw_tooltip(Gui& gui) {
	const std::string& text = gui.tooltip_text();
	const auto& theme = gui.default_theme();
	if (text.empty() || !theme || !theme->default_font) {
		return;
	}
	int size = theme->get_font_size("TooltipLabel", "font_size").value_or(theme->default_font_size);
	// At least 1, so a small font scale cannot round the size down to 0.
	size = std::max(1, static_cast<int>(std::lround(size * gui.get_font_scale())));
	Vector2 text_size = theme->default_font->measure(text, size);
	auto style = theme->get_stylebox("TooltipPanel", "panel");
	Vector2 margins = style ? style->get_minimum_size() : Vector2();
	Vector2 box = text_size + margins;
	Vector2 screen = gui.get_viewport_size();
	Vector2 position = gui.tooltip_position();
	// Keeps the box on screen: 200 wide at x = 700 on an 800 screen moves to 600. The inner max()
	// matters when the box is larger than the screen, as std::clamp needs its upper bound not
	// below the lower; the box then starts at 0.
	position = {std::clamp(position.x, 0.0, std::max(0.0, screen.x - box.x)),
			std::clamp(position.y, 0.0, std::max(0.0, screen.y - box.y))};
	_origin = position;
	_modulate = Color();
	_set_clip(std::nullopt);
	if (style) {
		draw_style_box(*style, {{}, box});
	}
	draw_text(*theme->default_font, size, text, style ? style->get_offset() : Vector2(),
			theme->get_color("TooltipLabel", "font_color").value_or(Color()));
}

} // namespace engine
