/*
 * Lays out containers that give all their children the same space, so several children overlap
 * instead of lining up. Each asks for the largest child minimum, plus its margins or style where
 * it has them, and _sort() then places the children from the current size. Setters that affect
 * placement queue a new sort.
 */
#include "engine/ui/margin_container.h"

#include "engine/ui/style_box.h"
#include "engine/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Takes each axis on its own: minimums of (50, 10) and (20, 40) give (50, 40). No children give
// zero.
Vector2 largest_minimum(const std::vector<Control*>& children) {
	Vector2 size;
	for (Control* child : children) {
		Vector2 min = child->get_combined_minimum_size();
		size = {std::max(size.x, min.x), std::max(size.y, min.y)};
	}
	return size;
}
} // namespace

// Margins are kept as theme constant overrides, so the getters below read them the same way as
// values from the theme.
void MarginContainer::set_margins(int left, int top, int right, int bottom) {
	add_theme_constant_override("margin_left", left);
	add_theme_constant_override("margin_top", top);
	add_theme_constant_override("margin_right", right);
	add_theme_constant_override("margin_bottom", bottom);
	queue_sort();
}

Rect2 MarginContainer::_get_children_area() const {
	double left = get_theme_constant("margin_left"), top = get_theme_constant("margin_top");
	double right = get_theme_constant("margin_right"), bottom = get_theme_constant("margin_bottom");
	// Margins larger than the container leave an empty area, not a negative one: a width of 30
	// with margins of 20 and 20 gives 0.
	return {left, top, std::max(0.0, get_size().x - left - right), std::max(0.0, get_size().y - top - bottom)};
}

Vector2 MarginContainer::_get_minimum_size() const {
	Vector2 inner = largest_minimum(_sortable_children());
	return {inner.x + get_theme_constant("margin_left") + get_theme_constant("margin_right"),
			inner.y + get_theme_constant("margin_top") + get_theme_constant("margin_bottom")};
}

void MarginContainer::_sort() {
	Rect2 area = _get_children_area();
	for (Control* child : _sortable_children()) {
		fit_child_in_rect(*child, area);
	}
}

Vector2 CenterContainer::_get_minimum_size() const {
	// With `use_top_left` the children are centred on the origin and lie partly outside, so no
	// space is asked for.
	return use_top_left ? Vector2() : largest_minimum(_sortable_children());
}

void CenterContainer::_sort() {
	for (Control* child : _sortable_children()) {
		Vector2 min = child->get_combined_minimum_size();
		// A child of (40, 20) in (100, 50) goes to (30, 15), or to (-20, -10) with `use_top_left`.
		// It keeps its minimum size and is not stretched.
		Vector2 position = use_top_left ? min * -0.5 : (get_size() - min) * 0.5;
		child->_set_rect_from_parent({{std::floor(position.x), std::floor(position.y)}, min});
	}
}

PanelContainer::PanelContainer() {
	_push_theme_type("PanelContainer");
	// Presses on the panel's background do not go on to controls behind it.
	mouse_filter = MouseFilter::STOP;
}

Vector2 PanelContainer::_get_minimum_size() const {
	Vector2 inner = largest_minimum(_sortable_children());
	if (auto style = get_theme_stylebox("panel")) {
		inner += style->get_minimum_size();
	}
	return inner;
}

void PanelContainer::_sort() {
	Rect2 area({}, get_size());
	if (auto style = get_theme_stylebox("panel")) {
		// Children get the area inside the style's margins, while _draw() paints the style over
		// the full size.
		area.position = style->get_offset();
		area.size = area.size - style->get_minimum_size();
	}
	for (Control* child : _sortable_children()) {
		fit_child_in_rect(*child, area);
	}
}

void PanelContainer::_draw(UiCanvas& canvas) {
	if (auto style = get_theme_stylebox("panel")) {
		canvas.draw_style_box(*style, {{}, get_size()});
	}
}

void AspectRatioContainer::set_ratio(double value) {
	// _sort() divides by the ratio, so zero, negative and NaN values become 1.
	ratio = value > 0.0 ? value : 1.0;
	queue_sort();
}

Vector2 AspectRatioContainer::_get_minimum_size() const { return largest_minimum(_sortable_children()); }

void AspectRatioContainer::_sort() {
	Vector2 size = get_size();
	for (Control* child : _sortable_children()) {
		Vector2 min = child->get_combined_minimum_size();
		Vector2 wanted;
		switch (stretch_mode) {
		case StretchMode::WIDTH_CONTROLS_HEIGHT: wanted = {size.x, size.x / ratio}; break;
		case StretchMode::HEIGHT_CONTROLS_WIDTH: wanted = {size.y * ratio, size.y}; break;
		case StretchMode::FIT:
		case StretchMode::COVER: {
			double by_width = size.x / ratio;
			// Picks the side that sets the scale. For (200, 100) and ratio 1, `by_width` is 200:
			// FIT takes the height and gives (100, 100), COVER takes the width and gives (200,
			// 200).
			bool width_first = stretch_mode == StretchMode::FIT ? by_width <= size.y : by_width >= size.y;
			wanted = width_first ? Vector2(size.x, by_width) : Vector2(size.y * ratio, size.y);
			break;
		}
		}
		// The minimum size wins over the ratio, so a small container can leave the child out of
		// proportion or larger than itself.
		wanted = {std::max(wanted.x, min.x), std::max(wanted.y, min.y)};
		// `room` is negative when the child is larger than the container: the COVER case above has
		// -100 vertically, and CENTER moves the child up by 50.
		auto align = [](Alignment a, double room) {
			return a == Alignment::BEGIN ? 0.0 : a == Alignment::CENTER ? std::floor(room / 2.0) : room;
		};
		Vector2 position(align(alignment_horizontal, size.x - wanted.x), align(alignment_vertical, size.y - wanted.y));
		child->_set_rect_from_parent({position, wanted});
	}
}

} // namespace engine
