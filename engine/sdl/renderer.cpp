#include "engine/sdl/renderer.h"

#include "engine/core/camera_2d.h"
#include "engine/core/canvas_item.h"
#include "engine/core/animated_sprite_2d.h"
#include "engine/core/canvas_layer.h"
#include "engine/core/line_2d.h"
#include "engine/core/particles_2d.h"
#include "engine/core/polygon_2d.h"
#include "engine/core/shape_drawable.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/tile_map.h"
#include "engine/core/node.h"
#include "engine/core/node_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/y_sort.h"
#include "engine/sdl/font.h"
#include "engine/sdl/renderer_batch.h"
#include "engine/sdl/renderer_items.h"
#include "engine/sdl/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <utility>

namespace engine {

Renderer::Renderer(SDL_Renderer* renderer, Options options)
		: _renderer(renderer), _options(std::move(options)),
		  _textures(std::make_unique<TextureCache>(renderer, _options.content_dir)),
		  _batch(std::make_unique<GeometryBatch>(renderer)) {}

Renderer::~Renderer() = default;

void Renderer::flush() { _batch->flush(); }

void Renderer::draw_tree(SceneTree& tree) {
	// Black bars where the window's shape differs from the picture's, the
	// clear colour on the picture (the viewport). A picture that fills the
	// output leaves no bars, and one full-screen pass fewer.
	int output_width = 0, output_height = 0;
	SDL_GetRendererOutputSize(_renderer, &output_width, &output_height);
	float scale_x = 1.0f, scale_y = 1.0f;
	SDL_RenderGetScale(_renderer, &scale_x, &scale_y);
	SDL_Rect viewport{};
	SDL_RenderGetViewport(_renderer, &viewport);
	const bool bars = viewport.x != 0 || viewport.y != 0 ||
					  static_cast<float>(viewport.w) * scale_x < static_cast<float>(output_width) ||
					  static_cast<float>(viewport.h) * scale_y < static_cast<float>(output_height);
	if (bars) {
		SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
		SDL_RenderClear(_renderer);
	}
	_batch->fill_viewport(SDL_Color{_options.clear_colour.r, _options.clear_colour.g, _options.clear_colour.b,
			_options.clear_colour.a});
	draw_subtree(tree.root());
}

int Renderer::_new_layer(int number, const Transform2D& transform) {
	if (_layer_count == static_cast<int>(_layers.size())) {
		_layers.emplace_back();
	}
	Layer& layer = _layers[static_cast<std::size_t>(_layer_count)];
	layer.number = number;
	layer.order = _layer_count;
	layer.transform = transform;
	layer.items.clear();
	return _layer_count++;
}

void Renderer::draw_subtree(Node& root, Camera2D* camera) {
	_stats = {};
	_batch->flush();
	_batch->reset_counts();
	_textures->trim();
	SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
	float scale_x = 1.0f, scale_y = 1.0f;
	SDL_RenderGetScale(_renderer, &scale_x, &scale_y);
	SDL_Rect viewport{};
	SDL_RenderGetViewport(_renderer, &viewport);
	_batch->set_pixel_grid(_options.snap_to_pixels, Vector2(scale_x, scale_y), Vector2(viewport.x, viewport.y));
	// Scaled copies are made at the output's pixel size and place, known only unscaled at the corner.
	_batch->set_scaled_copies(
			scale_x == 1.0f && scale_y == 1.0f && viewport.x == 0 && viewport.y == 0 ? _textures.get() : nullptr);
	if (!camera && root.is_inside_tree()) {
		camera = Camera2D::get_current(root);
	}
	Transform2D world;
	if (camera) {
		camera->viewport_size = Vector2(_options.logical_size.width, _options.logical_size.height);
		world = camera->get_canvas_transform();
	}
	_layer_count = 0;
	_sort_depth = 0;
	_new_layer(0, world);

	// The root's own 2D chain starts where the root's parent's ends.
	Walk walk;
	if (auto* parent_2d = dynamic_cast<Node2D*>(root.get_parent())) {
		walk.transform = parent_2d->get_global_transform();
		walk.in_2d = true;
		walk.z = parent_2d->get_effective_z_index();
	}
	for (Node* up = root.get_parent(); auto* item = dynamic_cast<CanvasItem*>(up); up = up->get_parent()) {
		walk.modulate = walk.modulate * item->modulate;
	}
	_collect(root, walk);
	_draw_layers();
	_stats.quads = _batch->quads();
	_stats.batches = _batch->calls();
}

void Renderer::add_item_drawer(ItemDrawer drawer) {
	_drawers.push_back(std::move(drawer));
	_kinds.clear(); // which drawers take which classes is asked again
	_mark = _new_mark(); // and what drew nothing may draw now
}

namespace {

// A parent's note on a child with this bit set marks the child's subtree as
// drawing nothing for one renderer (its _mark); below it, a class number.
constexpr std::uint16_t SUBTREE_NOTE = 0x8000;

// Numbers for node classes, shared by every renderer (0: not numbered yet).
// A class seen under two type_info addresses still gets one number.
std::uint16_t class_number(const std::type_info& type) {
	static std::mutex guard;
	static std::vector<const std::type_info*> classes{nullptr};
	const std::lock_guard lock(guard);
	// The same address first: comparing type_info by name reads strings.
	for (std::size_t i = 1; i < classes.size(); ++i) {
		if (classes[i] == &type) {
			return static_cast<std::uint16_t>(i);
		}
	}
	for (std::size_t i = 1; i < classes.size(); ++i) {
		if (*classes[i] == type) {
			return static_cast<std::uint16_t>(i);
		}
	}
	if (classes.size() >= SUBTREE_NOTE) {
		return 0;
	}
	classes.push_back(&type);
	return static_cast<std::uint16_t>(classes.size() - 1);
}

// How many siblings ahead the walk asks for a node's memory: enough for the
// misses to overlap, few enough not to crowd the cache.
constexpr std::size_t PREFETCH_AHEAD = 4;

std::uintptr_t address_of(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

void prefetch(std::uintptr_t address) {
#if defined(__GNUC__)
	__builtin_prefetch(reinterpret_cast<const void*>(address));
#else
	(void)address;
#endif
}

// Asks for the cache lines the walk reads of `node`: its class number, its
// children, and (for a canvas item) its visibility, tint and transform.
// Reading them one after another costs a miss each; asked for early they
// arrive together. A prefetch past a small node's end is harmless.
void prefetch_node(const Node* node) {
	if (!node) {
		return;
	}
	const std::uintptr_t base = address_of(node);
	prefetch(base);
	prefetch(address_of(&node->_child_slots()));
	prefetch(address_of(&node->_child_render_classes()));
	// Up to a sprite's fields: the walk works sprites out as it meets them.
	for (std::size_t offset = sizeof(Node) & ~std::size_t{63}; offset < sizeof(Sprite2D); offset += 64) {
		prefetch(base + offset);
	}
}

// The first slots of a node's children and the notes on them, once the
// node's own lines have arrived.
void prefetch_children(const Node* node) {
	if (node && !node->_child_slots().empty()) {
		prefetch(address_of(node->_child_slots().data()));
		prefetch(address_of(node->_child_render_classes().data()));
	}
}

} // namespace

const Renderer::Kind& Renderer::_kind_of(const Node& node) {
	std::uint16_t number = node._render_class;
	if (number == 0) {
		number = class_number(typeid(node));
		node._render_class = number;
		if (number == 0) {
			_unnumbered_kind = _work_out_kind(node);
			return _unnumbered_kind;
		}
	}
	if (number < _kinds.size() && _kinds[number].known) {
		return _kinds[number];
	}
	if (number >= _kinds.size()) {
		_kinds.resize(static_cast<std::size_t>(number) + 1);
	}
	_kinds[number] = _work_out_kind(node);
	return _kinds[number];
}

void Renderer::_prefetch_first_children(const Node& node) const {
	const auto& slots = node._child_slots();
	const auto& classes = node._child_render_classes();
	for (std::size_t i = 0; i < slots.size() && i < PREFETCH_AHEAD; ++i) {
		if (!_passes_over(classes[i])) {
			prefetch_node(slots[i].get());
		}
	}
}

std::uint16_t Renderer::_new_mark() {
	static std::atomic<std::uint16_t> next{0};
	return static_cast<std::uint16_t>(SUBTREE_NOTE | (next++ & (SUBTREE_NOTE - 1)));
}

bool Renderer::_passes_over(std::uint16_t note) const {
	if ((note & SUBTREE_NOTE) != 0) {
		return note == _mark;
	}
	if (note == 0 || note >= _kinds.size()) {
		return false;
	}
	const Kind& kind = _kinds[note];
	return kind.known && !kind.canvas_layer &&
		   (!kind.canvas_item || (kind.drawable == Drawable::NONE && kind.drawers == 0));
}

Renderer::Kind Renderer::_work_out_kind(const Node& node) const {
	Kind kind;
	kind.known = true;
	kind.canvas_layer = dynamic_cast<const CanvasLayer*>(&node) != nullptr;
	kind.canvas_item = dynamic_cast<const CanvasItem*>(&node) != nullptr;
	kind.node_2d = dynamic_cast<const Node2D*>(&node) != nullptr;
	kind.y_sort = dynamic_cast<const YSort*>(&node) != nullptr;
	if (dynamic_cast<const Sprite2D*>(&node)) {
		kind.drawable = Drawable::SPRITE;
	} else if (dynamic_cast<const AnimatedSprite2D*>(&node)) {
		kind.drawable = Drawable::ANIMATED_SPRITE;
	} else if (dynamic_cast<const ShapeDrawable2D*>(&node)) {
		kind.drawable = Drawable::SHAPE;
	} else if (dynamic_cast<const Polygon2D*>(&node)) {
		kind.drawable = Drawable::POLYGON;
	} else if (dynamic_cast<const Line2D*>(&node)) {
		kind.drawable = Drawable::LINE;
	} else if (dynamic_cast<const Particles2D*>(&node)) {
		kind.drawable = Drawable::PARTICLES;
	} else if (dynamic_cast<const TileMap*>(&node)) {
		kind.drawable = Drawable::TILE_MAP;
	}
	if (kind.canvas_item && kind.drawable == Drawable::NONE) {
		const auto& item = static_cast<const CanvasItem&>(node);
		for (std::size_t i = 0; i < _drawers.size(); ++i) {
			if (i >= 32) {
				kind.drawers = ~std::uint32_t{0};
				break;
			}
			if (!_drawers[i].takes_class || _drawers[i].takes_class(item)) {
				kind.drawers |= std::uint32_t{1} << i;
			}
		}
	}
	return kind;
}

bool Renderer::_collect(Node& node, const Walk& walk) {
	const Kind kind = _kind_of(node);
	if (kind.canvas_layer) {
		auto& layer = static_cast<CanvasLayer&>(node);
		if (!layer.is_visible()) {
			return false;
		}
		Walk inner;
		inner.layer = _new_layer(layer.layer, layer.get_transform());
		_collect_children(node, inner, false);
		return false;
	}
	if (!kind.canvas_item) {
		Walk inner;
		inner.layer = walk.layer; // a plain node ends the transform, tint and z chains
		return _collect_children(node, inner, false);
	}
	const bool draws_itself = kind.drawable != Drawable::NONE || kind.drawers != 0;
	// Nothing to draw here or below (a collision shape, a notifier): no
	// transform or tint to work out.
	if (!draws_itself && node.get_child_count() == 0) {
		return true;
	}
	auto& item = static_cast<CanvasItem&>(node);
	if (!item.is_visible()) {
		return false;
	}
	++_stats.items;
	Walk inner = walk;
	if (kind.node_2d) {
		auto& node_2d = static_cast<Node2D&>(item);
		// Unturned (most nodes): the same transform without the sine and cosine.
		const double rotation = node_2d.get_rotation();
		const Vector2 scale = node_2d.get_scale();
		const Transform2D local = rotation == 0.0
										  ? Transform2D{Vector2(scale.x, 0.0), Vector2(0.0, scale.y), node_2d.get_position()}
										  : node_2d.get_transform();
		inner.transform = walk.in_2d ? walk.transform * local : local;
		inner.in_2d = true;
		inner.z = node_2d.is_z_relative() && walk.in_2d ? walk.z + node_2d.get_z_index() : node_2d.get_z_index();
	} else {
		inner.transform = Transform2D();
		inner.in_2d = false;
		inner.z = 0;
	}
	inner.modulate = walk.modulate * item.modulate;
	// A control placed under a 2D node (a bar over a unit) draws through that
	// node's transform; its own position and its children stay the control's.
	const bool placed_in_2d = kind.node_2d || walk.in_2d;
	const Transform2D& placed = kind.node_2d ? inner.transform : walk.transform;
	// An item nothing can draw (a plain Node2D, an area) is not kept.
	if (draws_itself) {
		Layer& layer = _layers[static_cast<std::size_t>(walk.layer)];
		Item kept{&item, placed_in_2d ? placed : inner.transform, inner.modulate * item.self_modulate, inner.z,
				placed_in_2d, kind.drawable, false, kind.drawers};
		if (kind.drawable == Drawable::SPRITE || kind.drawable == Drawable::ANIMATED_SPRITE) {
			// Worked out now, while the node is in the cache; culled ones are not kept.
			kept.global = placed_in_2d ? layer.transform * kept.global : layer.transform;
			kept.prepared = true;
			if (_prepare_sprite(item, kind.drawable, kept.global, kept.quad)) {
				layer.items.push_back(kept);
			}
		} else if (kind.drawable == Drawable::PARTICLES && static_cast<const Particles2D&>(item).alive_count() == 0) {
			++_stats.culled; // an idle emitter (most units carry one): nothing to keep
		} else {
			layer.items.push_back(kept);
		}
	}
	const bool nothing_below = _collect_children(node, inner, kind.y_sort);
	return !draws_itself && nothing_below;
}

struct Renderer::Sorted {
	double depth; // global y
	Node2D* node;
};

struct Renderer::SortScratch {
	std::vector<Node*> others;
	std::vector<Sorted> sorted;
	std::vector<Sorted> merged; // the merge sort's other half, kept for its buffer
};

namespace {

// A stable sort into buffers kept between frames (std::stable_sort takes a
// new one each call): runs sorted by insertion, then merged pairwise,
// back and forth between `items` and `buffer`. Ends with the result in `items`.
template <class T, class Less>
void stable_sort_kept(std::vector<T>& items, std::vector<T>& buffer, Less less) {
	constexpr std::size_t RUN = 24;
	const std::size_t count = items.size();
	for (std::size_t start = 0; start < count; start += RUN) {
		const std::size_t end = std::min(start + RUN, count);
		for (std::size_t i = start + 1; i < end; ++i) {
			T value = items[i];
			std::size_t j = i;
			for (; j > start && less(value, items[j - 1]); --j) {
				items[j] = items[j - 1];
			}
			items[j] = value;
		}
	}
	if (count <= RUN) {
		return;
	}
	buffer.resize(count);
	std::vector<T>* from = &items;
	std::vector<T>* to = &buffer;
	for (std::size_t width = RUN; width < count; width *= 2) {
		for (std::size_t left = 0; left < count; left += 2 * width) {
			const std::size_t middle = std::min(left + width, count), right = std::min(left + 2 * width, count);
			// Equal ones from the left run first: the merge keeps the order.
			std::merge(from->begin() + static_cast<std::ptrdiff_t>(left), from->begin() + static_cast<std::ptrdiff_t>(middle),
					from->begin() + static_cast<std::ptrdiff_t>(middle), from->begin() + static_cast<std::ptrdiff_t>(right),
					to->begin() + static_cast<std::ptrdiff_t>(left), less);
		}
		std::swap(from, to);
	}
	if (from != &items) {
		items.swap(buffer);
	}
}

} // namespace

bool Renderer::_collect_children(Node& node, const Walk& walk, bool is_y_sort) {
	if (is_y_sort) {
		auto& y_sort = static_cast<YSort&>(node);
		if (y_sort.sort_enabled && node.get_child_count() >= 2) {
			_collect_sorted(y_sort, walk);
			return false;
		}
	}
	// The slots straight, holes skipped: the walk changes no children.
	// Children known to draw nothing (collision shapes, timers, an area and
	// its shape) are passed over by the parent's note on them, unread.
	const auto& slots = node._child_slots();
	auto& classes = node._child_render_classes();
	const std::size_t count = slots.size();
	bool nothing = true;
	_prefetch_first_children(node);
	for (std::size_t i = 0; i < count; ++i) {
		if (i + PREFETCH_AHEAD < count && !_passes_over(classes[i + PREFETCH_AHEAD])) {
			prefetch_node(slots[i + PREFETCH_AHEAD].get());
		}
		if (i + PREFETCH_AHEAD / 2 < count && !_passes_over(classes[i + PREFETCH_AHEAD / 2])) {
			prefetch_children(slots[i + PREFETCH_AHEAD / 2].get());
		}
		Node* child = slots[i].get();
		if (!child || _passes_over(classes[i])) {
			continue;
		}
		if (!_collect(*child, walk)) {
			nothing = false;
		} else if (child->get_child_count() == 0) {
			classes[i] = child->_render_class;
		} else {
			classes[i] = _mark;
		}
	}
	return nothing;
}

void Renderer::_collect_sorted(YSort& y_sort, const Walk& walk) {
	if (_sort_depth == _sort_scratch.size()) {
		_sort_scratch.push_back(std::make_unique<SortScratch>());
	}
	SortScratch& scratch = *_sort_scratch[_sort_depth];
	++_sort_depth;
	scratch.others.clear();
	scratch.sorted.clear();
	// Children that are not 2D have no depth: they go first, in tree order.
	const auto& slots = y_sort._child_slots();
	auto& classes = y_sort._child_render_classes();
	const std::size_t count = slots.size();
	_prefetch_first_children(y_sort);
	for (std::size_t i = 0; i < count; ++i) {
		if (i + PREFETCH_AHEAD < count && !_passes_over(classes[i + PREFETCH_AHEAD])) {
			prefetch_node(slots[i + PREFETCH_AHEAD].get());
		}
		Node* child = slots[i].get();
		if (!child || _passes_over(classes[i])) {
			continue; // a childless child that draws nothing has no place in the order either
		}
		const bool is_2d = _kind_of(*child).node_2d;
		if (child->get_child_count() == 0) {
			classes[i] = child->_render_class;
			if (_passes_over(classes[i])) {
				continue;
			}
		}
		if (is_2d) {
			auto* child_2d = static_cast<Node2D*>(child);
			// The walk already knows the parent's global transform: no climbing the tree per comparison.
			Vector2 position = walk.in_2d ? walk.transform.xform(child_2d->get_position()) : child_2d->get_position();
			scratch.sorted.push_back(Sorted{position.y, child_2d});
		} else {
			scratch.others.push_back(child);
		}
	}
	if (y_sort.get_sort_comparator()) {
		stable_sort_kept(scratch.sorted, scratch.merged,
				[&y_sort](const Sorted& a, const Sorted& b) { return y_sort.draws_before(*a.node, *b.node); });
	} else {
		stable_sort_kept(scratch.sorted, scratch.merged, [](const Sorted& a, const Sorted& b) { return a.depth < b.depth; });
	}
	for (Node* child : scratch.others) {
		_collect(*child, walk);
	}
	// Sorted, the children come in no order of memory: ask ahead for each.
	const std::size_t sorted = scratch.sorted.size();
	for (std::size_t i = 0; i < sorted && i < PREFETCH_AHEAD; ++i) {
		prefetch_node(scratch.sorted[i].node);
	}
	for (std::size_t i = 0; i < sorted; ++i) {
		if (i + PREFETCH_AHEAD < sorted) {
			prefetch_node(scratch.sorted[i + PREFETCH_AHEAD].node);
		}
		if (i + PREFETCH_AHEAD / 2 < sorted) {
			prefetch_children(scratch.sorted[i + PREFETCH_AHEAD / 2].node);
		}
		_collect(*scratch.sorted[i].node, walk);
	}
	--_sort_depth;
}

void Renderer::_draw_layers() {
	std::vector<Layer*>& order = _layer_order;
	order.clear();
	for (int i = 0; i < _layer_count; ++i) {
		order.push_back(&_layers[static_cast<std::size_t>(i)]);
	}
	std::sort(order.begin(), order.end(), [](const Layer* a, const Layer* b) {
		return a->number < b->number || (a->number == b->number && a->order < b->order);
	});
	for (Layer* layer : order) {
		_layer_transform = layer->transform;
		const std::vector<Item>& items = layer->items;
		auto by_z = [](const Item& a, const Item& b) { return a.z < b.z; };
		if (std::is_sorted(items.begin(), items.end(), by_z)) {
			for (const Item& item : items) {
				_draw_item(item, *layer);
			}
			continue;
		}
		// By z, then in the order found: the items stay where they are and
		// only their numbers, with their z above, are sorted.
		std::vector<std::uint64_t>& by_key = _z_order;
		by_key.clear();
		for (std::size_t i = 0; i < items.size(); ++i) {
			const auto z = static_cast<std::uint64_t>(static_cast<std::uint32_t>(items[i].z) ^ 0x80000000u);
			by_key.push_back((z << 32) | i);
		}
		std::sort(by_key.begin(), by_key.end());
		for (const std::uint64_t key : by_key) {
			_draw_item(items[static_cast<std::size_t>(key & 0xffffffffu)], *layer);
		}
	}
	_batch->flush();
}

void Renderer::_draw_item(const Item& item, const Layer& layer) {
	if (item.prepared) {
		_draw_quad(item.quad, item.global, item.modulate);
		return;
	}
	const Transform2D transform = item.is_2d ? layer.transform * item.global : layer.transform;
	if (item.drawable != Drawable::NONE && _draw_known(*item.node, item.drawable, transform, item.modulate)) {
		return;
	}
	if (item.drawers == 0) {
		return;
	}
	DrawContext context(*this);
	context.transform = transform;
	context.modulate = item.modulate;
	for (std::size_t i = 0; i < _drawers.size(); ++i) {
		if (i < 32 && (item.drawers & (std::uint32_t{1} << i)) == 0) {
			continue;
		}
		if (_drawers[i].draw(*item.node, context)) {
			++_stats.drawn;
			return;
		}
	}
}

void Renderer::draw_texture(const TextureRef& texture, const Rect2& rect, Color colour) {
	_textured(texture, rect, nullptr, false, false, Transform2D(), colour, nullptr);
	_batch->flush();
}

void Renderer::draw_text(Font& font, std::string_view text, Vector2 position, Rgba8 colour, int outline,
		Rgba8 outline_colour) {
	DrawContext context(*this);
	context.draw_text(font, text, position, colour, outline, outline_colour);
	_batch->flush();
}

void DrawContext::draw_texture(const TextureRef& texture, const Rect2& rect, Color colour) {
	_renderer._textured(texture, rect, nullptr, false, false, transform, colour * modulate, nullptr);
}

void DrawContext::draw_rect(const Rect2& rect, Color colour, bool filled, double width) {
	Color tint = colour * modulate;
	if (filled) {
		_renderer._fill_rect(rect, transform, tint);
	} else {
		_renderer._rect_ring(rect, width, transform, tint);
	}
}

void DrawContext::draw_text(Font& font, std::string_view text, Vector2 position, Rgba8 colour, int outline,
		Rgba8 outline_colour) {
	const Texture* texture = font.render_text(_renderer._renderer, text, colour, outline, outline_colour);
	if (!texture || !texture->is_valid()) {
		return;
	}
	Vector2 origin = transform.xform(position);
	Vector2 size(texture->size().width, texture->size().height);
	const Vector2 corners[4] = {origin, origin + Vector2(size.x, 0), origin + size, origin + Vector2(0, size.y)};
	const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	_renderer._batch->quad(texture->sdl_texture(), corners, uv, to_sdl_color(modulate));
}

SDL_Renderer* DrawContext::sdl_renderer() {
	_renderer._batch->flush();
	return _renderer._renderer;
}

SDL_Renderer* DrawContext::sdl_renderer_for_blitter() {
	_renderer._batch->hand_over();
	return _renderer._renderer;
}

} // namespace engine
