// The neighbour search of FocusEmulator: explicit neighbours first, walked
// through when hidden or disabled, then the nearest control beyond the
// leading edge of the focused one.
#include "game/ui/menus/global/focus_emulator.h"

#include "game/ui/menus/global/focus_emulator_base_data.h"

#include "engine/core/canvas_item.h"
#include "engine/core/segment_2d.h"
#include "engine/ui/base_button.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <typeinfo>
#include <vector>

namespace game {

namespace {

constexpr double FAR = 10000000.0;
constexpr double EDGE_TOLERANCE = 0.00001;

// Top-left, top-right, bottom-right, bottom-left, on the screen.
std::array<engine::Vector2, 4> corners(const engine::Rect2& r) {
	return {r.position, engine::Vector2(r.end().x, r.position.y), r.end(), engine::Vector2(r.position.x, r.end().y)};
}

// The distance between two rectangles that do not overlap: no more than
// the distance between their edges, and cheap. Squared.
double rect_gap_squared(const engine::Rect2& a, const engine::Rect2& b) {
	const double dx = std::max({0.0, b.position.x - a.end().x, a.position.x - b.end().x});
	const double dy = std::max({0.0, b.position.y - a.end().y, a.position.y - b.end().y});
	return dx * dx + dy * dy;
}

engine::Vector2 direction(engine::Side side) {
	switch (side) {
	case engine::SIDE_LEFT: return {-1, 0};
	case engine::SIDE_TOP: return {0, -1};
	case engine::SIDE_RIGHT: return {1, 0};
	case engine::SIDE_BOTTOM: return {0, 1};
	}
	return {};
}

bool visible_in_tree(const engine::Node& node) {
	const auto* item = dynamic_cast<const engine::CanvasItem*>(&node);
	return !item || item->is_visible_in_tree();
}

// Depth first, each node before its children; invisible subtrees and
// top-level controls (popups, cursors) are left out, so every control met
// is visible with its ancestors. `origin` is the screen position of the
// nearest control above `node`, so no control walks up its parents.
// dynamic_cast to Control, remembered per dynamic type for one walk: a
// screen holds thousands of nodes of a handful of types, and the full cast
// costs more than the rest of a visit.
class ControlCast {
public:
	engine::Control* operator()(engine::Node* node) {
		const std::type_info* type = &typeid(*node);
		for (const Known& known : _known) {
			if (known.type == type) {
				return known.is_control ? reinterpret_cast<engine::Control*>(
												  reinterpret_cast<char*>(node) + known.offset)
										: nullptr;
			}
		}
		engine::Control* control = dynamic_cast<engine::Control*>(node);
		_known.push_back({type, control != nullptr,
				control ? reinterpret_cast<char*>(control) - reinterpret_cast<char*>(node) : 0});
		return control;
	}

private:
	struct Known {
		const std::type_info* type;
		bool is_control;
		std::ptrdiff_t offset;
	};
	std::vector<Known> _known;
};

template <class Visit>
void walk_visible(engine::Node& node, engine::Control* control, engine::Vector2 origin, bool under_control,
		ControlCast& as_control, Visit& visit) {
	if (control) {
		if (!control->is_visible()) {
			return;
		}
		origin = under_control ? origin + control->get_position() : control->get_global_position();
		under_control = true;
		visit(*control, origin);
	} else if (const auto* item = dynamic_cast<const engine::CanvasItem*>(&node); item && !item->is_visible()) {
		return;
	} else {
		under_control = false; // a control below a plain node is placed on its own
	}
	const int count = node.get_child_count();
	for (int i = 0; i < count; ++i) {
		engine::Node* child = node.get_child(i);
		engine::Control* child_control = as_control(child);
		if (child_control && child_control->top_level) {
			continue;
		}
		walk_visible(*child, child_control, origin, under_control, as_control, visit);
	}
}

bool lies_inside(const engine::Node& node, const std::vector<engine::Node*>& bases) {
	return std::any_of(
			bases.begin(), bases.end(), [&](const engine::Node* base) { return base == &node || base->is_ancestor_of(node); });
}

} // namespace

bool FocusEmulator::is_selectable(const engine::Control& control) {
	if (control.focus_mode != FocusMode::ALL || !control.is_visible_in_tree()) {
		return false;
	}
	const auto* button = dynamic_cast<const engine::BaseButton*>(&control);
	return !button || !button->is_disabled();
}

engine::Control* FocusEmulator::find_neighbour(engine::Control& from, engine::Side side) const {
	return _search(from, side, _searched_bases(from, side), 0);
}

std::vector<engine::Node*> FocusEmulator::_searched_bases(const engine::Control& from, engine::Side side) const {
	std::vector<engine::Node*> searched = base_nodes();
	const bool horizontal = side == engine::SIDE_LEFT || side == engine::SIDE_RIGHT;
	for (const Base& base : _bases) {
		engine::Node* node = base.node.get();
		if (!node || !node->is_ancestor_of(from)) {
			continue;
		}
		if (horizontal && base.data->contain_horizontal_focus) {
			searched = {node};
			for (const std::string& path : base.data->contain_horizontal_focus_exception_paths) {
				if (engine::Node* exception = path.empty() ? nullptr : get_node_or_null(path)) {
					searched.push_back(exception);
				}
			}
			break;
		}
		if (!horizontal && base.data->contain_vertical_focus) {
			searched = {node};
			break;
		}
	}
	std::erase_if(searched, [&](engine::Node* node) {
		if (node->is_ancestor_of(from)) {
			return false;
		}
		auto base = std::find_if(_bases.begin(), _bases.end(), [&](const Base& b) { return b.node.get() == node; });
		if (base == _bases.end() || base->data->require_entry_from_control_paths.empty()) {
			return false;
		}
		for (const std::string& path : base->data->require_entry_from_control_paths) {
			engine::Node* entry = path.empty() ? nullptr : get_node_or_null(path);
			if (entry && (entry == &from || entry->is_ancestor_of(from))) {
				return false;
			}
		}
		return true;
	});
	return searched;
}

engine::Control* FocusEmulator::_search(
		engine::Control& from, engine::Side side, const std::vector<engine::Node*>& bases, int step) const {
	engine::Control* current = &from;
	for (; step < MAX_SEARCH_STEPS; ++step) {
		std::vector<engine::Control*> candidates;
		auto add = [&](engine::Node* node) {
			if (auto* control = dynamic_cast<engine::Control*>(node)) {
				candidates.push_back(control);
			}
		};
		if (const std::string& own = current->focus_neighbor[side]; !own.empty()) {
			add(current->get_node_or_null(own));
		}
		if (const FocusEmulatorBaseData* record = get_base_record(*current)) {
			for (const std::string& path : record->get_focus_neighbour_paths(side)) {
				if (!path.empty()) {
					add(get_node_or_null(path));
				}
			}
		}
		for (engine::Control* candidate : candidates) {
			if (is_selectable(*candidate) && (bases.empty() || lies_inside(*candidate, bases))) {
				return candidate;
			}
		}
		if (candidates.size() != 1) {
			return find_by_geometry(*current, side, bases);
		}
		current = candidates.front(); // stand on the hidden or disabled neighbour and look again
	}
	return nullptr;
}

engine::Control* FocusEmulator::find_by_geometry(
		const engine::Control& from, engine::Side side, const std::vector<engine::Node*>& bases) {
	const engine::Rect2 from_rect = from.get_global_rect();
	const std::array<engine::Vector2, 4> own = corners(from_rect);
	const engine::Vector2 dir = direction(side);
	double leading = -FAR;
	for (engine::Vector2 corner : own) {
		leading = std::max(leading, dir.dot(corner));
	}
	std::vector<engine::Node*> roots = bases;
	if (roots.empty()) {
		const engine::Control* top = &from;
		while (!top->top_level && top->get_parent_control()) {
			top = top->get_parent_control();
		}
		roots.push_back(const_cast<engine::Control*>(top));
	}
	double best_distance = FAR;
	engine::Control* best = nullptr;
	auto visit = [&](engine::Control& candidate, engine::Vector2 position) {
		if (&candidate == &from || candidate.focus_mode != FocusMode::ALL) {
			return;
		}
		const engine::Rect2 rect(position, candidate.get_size());
		const std::array<engine::Vector2, 4> other = corners(rect);
		double nearest = FAR;
		for (engine::Vector2 corner : other) {
			nearest = std::min(nearest, dir.dot(corner));
		}
		if (!(nearest > leading - EDGE_TOLERANCE)) {
			return;
		}
		// Edges can be no nearer than the rectangles; a margin keeps rounding
		// from dropping a candidate the exact measure would take.
		const double bound = best_distance + EDGE_TOLERANCE;
		if (best && rect_gap_squared(from_rect, rect) > bound * bound) {
			return;
		}
		double distance = FAR;
		for (int i = 0; i < 4; ++i) {
			const engine::Segment2D a{own[static_cast<std::size_t>(i)], own[static_cast<std::size_t>((i + 1) % 4)]};
			for (int j = 0; j < 4; ++j) {
				distance = std::min(distance, segment_distance(a, {other[static_cast<std::size_t>(j)],
																		  other[static_cast<std::size_t>((j + 1) % 4)]}));
			}
		}
		if (!(distance < best_distance)) {
			return;
		}
		// Asked last: only a candidate that would win pays for the type test.
		if (const auto* button = dynamic_cast<const engine::BaseButton*>(&candidate); button && button->is_disabled()) {
			return;
		}
		best_distance = distance;
		best = &candidate;
	};
	ControlCast as_control;
	for (engine::Node* root : roots) {
		if (root && visible_in_tree(*root)) {
			walk_visible(*root, as_control(root), {}, false, as_control, visit);
		}
	}
	return best;
}

} // namespace game
