/*
 * Runs a container's layout at once and places single children in the slots it hands out. Placing
 * a child can make it report back through _child_layout_changed while _sort is still running; that
 * request only sets _sort_again, and the outer call repeats the sort.
 */
#include "engine/ui/container.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int MAX_SORT_PASSES = 4;
}

Container::Container() {
	_push_theme_type("Container");
	mouse_filter = MouseFilter::PASS;
}

void Container::queue_sort() {
	if (_sorting) {
		_sort_again = true;
		return;
	}
	_sorting = true;
	// The limit ends a layout that keeps asking for another sort.
	for (int pass = 0; pass < MAX_SORT_PASSES; ++pass) {
		_sort_again = false;
		_sort();
		if (!_sort_again) {
			break;
		}
	}
	_sorting = false;
	sort_children.emit();
}

void Container::_child_layout_changed(Control& child) {
	(void)child;
	update_minimum_size();
	queue_sort();
}

std::vector<Control*> Container::_sortable_children() const {
	std::vector<Control*> children;
	for (Node* node : get_children()) {
		// A leaving child still reports to its parent from _exit_tree, so it has to be filtered
		// out here.
		if (auto* child = dynamic_cast<Control*>(node);
				child && child->is_visible() && !child->top_level && !child->_is_leaving()) {
			children.push_back(child);
		}
	}
	return children;
}

void Container::fit_child_in_rect(Control& child, const Rect2& rect) {
	Vector2 min = child.get_combined_minimum_size();
	Rect2 placed = rect;
	auto place = [](int flags, double start, double extent, double min_extent, double& out_pos, double& out_size) {
		if (flags & SIZE_FILL) {
			out_pos = start;
			out_size = std::max(extent, min_extent);
			return;
		}
		out_size = min_extent;
		// A minimum of 25 in an extent of 100 is centred at 37, as 37.5 is rounded down.
		if (flags & SIZE_SHRINK_CENTER) {
			out_pos = start + std::floor((extent - min_extent) / 2.0);
		} else if (flags & SIZE_SHRINK_END) {
			out_pos = start + extent - min_extent;
		} else {
			out_pos = start;
		}
	};
	place(child.get_h_size_flags(), rect.position.x, rect.size.x, min.x, placed.position.x, placed.size.x);
	place(child.get_v_size_flags(), rect.position.y, rect.size.y, min.y, placed.position.y, placed.size.y);
	child._set_rect_from_parent(placed);
}

} // namespace engine
