/*
 * Adds up the children's minimum sizes along the main axis, takes the largest across it, and
 * divides the real length among them when the box is sorted. Measuring and sorting both start from
 * _sortable_children, so a hidden child takes neither room nor a gap. A sort settles the extents,
 * finds the starting point from the alignment, and hands rounded rectangles to fit_child_in_rect.
 */
#include "engine/ui/box_container.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int DEFAULT_SEPARATION = 4;
}

BoxContainer::BoxContainer(bool vertical) : _vertical(vertical) { _push_theme_type("BoxContainer"); }

void BoxContainer::set_alignment(Alignment value) {
	alignment = value;
	queue_sort();
}

Vector2 BoxContainer::_get_minimum_size() const {
	int separation = get_theme_constant("separation", DEFAULT_SEPARATION);
	Vector2 total;
	int count = 0;
	for (Control* child : _sortable_children()) {
		Vector2 min = child->get_combined_minimum_size();
		if (_vertical) {
			total.y += min.y;
			total.x = std::max(total.x, min.x);
		} else {
			total.x += min.x;
			total.y = std::max(total.y, min.y);
		}
		++count;
	}
	// Two children have one gap and three have two; a lone child or an empty box adds none.
	if (count > 1) {
		(_vertical ? total.y : total.x) += separation * (count - 1);
	}
	return total;
}

void BoxContainer::_sort() {
	std::vector<Control*> children = _sortable_children();
	// An empty list must stop here, because n - 1 is unsigned further down and would wrap to a
	// huge number.
	if (children.empty()) {
		return;
	}
	int separation = get_theme_constant("separation", DEFAULT_SEPARATION);
	Vector2 size = get_size();
	double length = _vertical ? size.y : size.x;
	double cross = _vertical ? size.x : size.y;
	auto main_min = [&](Control* c) {
		Vector2 min = c->get_combined_minimum_size();
		return _vertical ? min.y : min.x;
	};
	auto expands = [&](Control* c) {
		return ((_vertical ? c->get_v_size_flags() : c->get_h_size_flags()) & SIZE_EXPAND) != 0;
	};

	const std::size_t n = children.size();
	std::vector<double> extent(n);
	std::vector<bool> stretching(n);
	double space = length - separation * static_cast<double>(n - 1);
	bool any_expand = false;
	for (std::size_t i = 0; i < n; ++i) {
		extent[i] = main_min(children[i]);
		stretching[i] = expands(children[i]) && children[i]->get_stretch_ratio() > 0.0;
		any_expand = any_expand || stretching[i];
	}
	// Share what the fixed children leave; a child whose share is below its
	// minimum keeps its minimum and the rest is shared again.
	for (bool refit = any_expand; refit;) {
		refit = false;
		double fixed = 0.0, ratio_total = 0.0;
		for (std::size_t i = 0; i < n; ++i) {
			if (stretching[i]) {
				ratio_total += children[i]->get_stretch_ratio();
			} else {
				fixed += main_min(children[i]);
			}
		}
		// The total is zero once no child stretches any more; leaving here avoids a division by
		// zero below.
		if (ratio_total <= 0.0) {
			break;
		}
		double remaining = std::max(0.0, space - fixed);
		for (std::size_t i = 0; i < n && !refit; ++i) {
			if (!stretching[i]) {
				continue;
			}
			double share = remaining * children[i]->get_stretch_ratio() / ratio_total;
			if (share < main_min(children[i])) {
				stretching[i] = false;
				refit = true;
			} else {
				extent[i] = share;
			}
		}
	}
	// Whole pixels: round the running edge, so the sizes add up exactly.
	double used = separation * static_cast<double>(n - 1);
	for (double e : extent) {
		used += e;
	}
	double start = 0.0;
	if (!any_expand) {
		double free = std::max(0.0, length - used);
		start = alignment == Alignment::CENTER ? std::floor(free / 2.0) : alignment == Alignment::END ? free : 0.0;
	}
	bool rtl = !_vertical && is_layout_rtl();
	double edge = start;
	// With three extents of 33.33 and no separation the rounded edges are 0, 33, 67 and 100,
	// giving widths 33, 34 and 33.
	for (std::size_t i = 0; i < n; ++i) {
		double from = std::round(edge);
		double to = std::round(edge + extent[i]);
		Rect2 rect = _vertical ? Rect2(0, from, cross, to - from) : Rect2(from, 0, to - from, cross);
		// Mirrors the finished rectangle: in a width of 100, a first child at 0 with width 30
		// moves to 70.
		if (rtl) {
			rect.position.x = size.x - rect.position.x - rect.size.x;
		}
		fit_child_in_rect(*children[i], rect);
		edge += extent[i] + separation;
	}
}

} // namespace engine
