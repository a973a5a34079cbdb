/*
 * Holds one focus, moves it between controls and announces each move. An event goes first to the
 * focused control; if it stays unused there, it is matched against the move actions, which pick a
 * target by explicit path, by geometry or by tree order and hand it to set_focused. The focus is
 * recorded on both ends, in `_focused` here and in the control's own list of contexts, so code
 * that changes one has to change the other.
 */
#include "engine/ui/focus_context.h"

#include "engine/core/input_event.h"
#include "engine/core/input_map.h"
#include "engine/core/segment_2d.h"
#include "engine/ui/gui.h"
#include "engine/ui/popup_panel.h"

#include <algorithm>
#include <array>
#include <functional>

namespace engine {

namespace {
// Explicit neighbours can form a ring of hidden or disabled controls; this bound makes the walk in
// find_neighbor end.
constexpr int MAX_EXPLICIT_STEPS = 512;
// Start value for the minimum and maximum searches below. A candidate at this distance or farther
// is never chosen, because the comparison is strict.
constexpr double FAR = 10000000.0;

// The order goes round the rectangle from the top left, so corners i and (i + 1) % 4 always bound
// one edge; find_by_geometry relies on that.
std::array<Vector2, 4> corners(const Control& control) {
	Rect2 r = control.get_global_rect();
	return {r.position, Vector2(r.end().x, r.position.y), r.end(), Vector2(r.position.x, r.end().y)};
}

// Unit vector with y growing downwards. Its dot product with a point tells how far the point lies
// towards that side, which lets one comparison serve all four sides.
Vector2 direction(Side side) {
	switch (side) {
	case SIDE_LEFT: return {-1, 0};
	case SIDE_TOP: return {0, -1};
	case SIDE_RIGHT: return {1, 0};
	case SIDE_BOTTOM: return {0, 1};
	}
	return {};
}

// Depth first, parents before children, visible subtrees only, top-level children left out.
void walk_controls(Control& control, const std::function<void(Control&)>& visit) {
	if (!control.is_visible()) {
		return;
	}
	visit(control);
	for (Node* node : control.get_children()) {
		if (auto* child = dynamic_cast<Control*>(node); child && !child->top_level) {
			walk_controls(*child, visit);
		}
	}
}

constexpr std::pair<Side, std::string_view> MOVES[] = {
		{SIDE_LEFT, "ui_left"}, {SIDE_RIGHT, "ui_right"}, {SIDE_TOP, "ui_up"}, {SIDE_BOTTOM, "ui_down"}};
} // namespace

FocusContext::FocusContext(Gui& gui, int device_, bool routed) : device(device_), _gui(&gui), _is_routed(routed) {
	if (routed) {
		gui._register(*this);
	}
}

FocusContext::~FocusContext() {
	if (Control* control = _focused.get()) {
		control->_remove_focus_context(this);
	}
	// `_gui` is null once _gui_gone was called, and then there is nothing left to unregister from.
	if (_gui && _is_routed) {
		_gui->_unregister(*this);
	}
}

bool FocusContext::set_focused(Control* control, bool notify) {
	Control* old = _focused.get();
	if (control == old) {
		return true;
	}
	// Checked before the old control is touched, so a refused move leaves the focus where it was
	// and emits nothing.
	if (control && (control->focus_mode == Control::FocusMode::NONE || !control->is_inside_tree() ||
						   control->_is_leaving())) {
		return false;
	}
	if (old) {
		old->_remove_focus_context(this);
	}
	// Both records are updated before any signal goes out, so handlers that ask for the focus
	// already see the new control.
	_focused = control;
	if (control) {
		control->_add_focus_context(this);
		for (Control* parent = control->get_parent_control(); parent; parent = parent->get_parent_control()) {
			parent->_descendant_focused(*control);
		}
	}
	if (notify) {
		ActingContext acting(_gui, this);
		if (old) {
			old->focus_exited.emit();
		}
		// A focus_exited handler may have moved the focus again; `control` is then no longer
		// focused and must not be told that it is.
		if (control && _focused.get() == control) {
			control->focus_entered.emit();
		}
	}
	focus_changed.emit(old, control);
	if (_gui && this == &_gui->default_focus()) {
		_gui->focus_changed.emit(control);
	}
	return true;
}

void FocusContext::_forget(Control& control, bool notify) {
	// The control may still list this context although the focus is elsewhere; only its entry is
	// dropped then, without signals.
	if (_focused.get() != &control) {
		control._remove_focus_context(this);
		return;
	}
	control._remove_focus_context(this);
	_focused.reset();
	if (notify) {
		ActingContext acting(_gui, this);
		control.focus_exited.emit();
	}
	focus_changed.emit(&control, nullptr);
	if (_gui && this == &_gui->default_focus()) {
		_gui->focus_changed.emit(nullptr);
	}
}

std::string FocusContext::action_name(std::string_view action) const {
	return device < 0 ? std::string(action) : InputMap::device_action_name(action, device);
}

bool FocusContext::is_action_pressed(const InputEvent& event, std::string_view action, bool allow_echo) const {
	return event.is_action_pressed(action_name(action), allow_echo);
}

bool FocusContext::is_action_released(const InputEvent& event, std::string_view action) const {
	return event.is_action_released(action_name(action));
}

bool FocusContext::is_action(const InputEvent& event, std::string_view action) const {
	return event.is_action(action_name(action));
}

bool FocusContext::is_selectable(const Control& control) {
	return control.is_focus_selectable() && control.can_process();
}

bool FocusContext::handle_input(InputEvent& event) {
	Control* focused = _focused.get();
	if (!focused || !focused->is_inside_tree()) {
		return false;
	}
	// A hidden or paused control gets no event, but the moves below still work, so the player can
	// leave it.
	if (focused->can_process() && focused->is_visible_in_tree()) {
		ActingContext acting(_gui, this);
		// Either sign of use ends the handling: the answer of the control, or a handler that only
		// set `handled`.
		if (focused->_deliver_gui_input(event) || event.handled) {
			return true;
		}
	}
	focused = _focused.get(); // the control may have moved the focus itself
	if (!focused) {
		return false;
	}
	for (const auto& [side, action] : MOVES) {
		if (is_action_pressed(event, action, true)) {
			Control* target = find_neighbor(*focused, side);
			if (target && target != focused) {
				set_focused(target);
				return true;
			}
			// The first matching direction decides. Without a target the event stays unused and
			// the remaining actions are not tried.
			return false;
		}
	}
	bool next = is_action_pressed(event, "ui_focus_next", true);
	if (next || is_action_pressed(event, "ui_focus_prev", true)) {
		Control* target = find_next(*focused, !next);
		if (target && target != focused) {
			set_focused(target);
			return true;
		}
	}
	return false;
}

std::vector<Control*> FocusContext::search_roots(const Control& from) const {
	std::vector<Control*> roots;
	// Bases whose control is gone are skipped; when none is left, the search falls back as if no
	// bases had been set.
	for (const NodeRef<Control>& base : bases) {
		if (Control* control = base.get()) {
			roots.push_back(control);
		}
	}
	if (!roots.empty()) {
		return roots;
	}
	if (_gui) {
		// An open popup limits the search only when `from` lies beneath it.
		if (PopupPanel* popup = _gui->top_popup(); popup && popup->is_ancestor_of(from)) {
			return {popup};
		}
	}
	const Control* top = &from;
	while (!top->top_level && top->get_parent_control()) {
		top = top->get_parent_control();
	}
	return {const_cast<Control*>(top)};
}

Control* FocusContext::find_neighbor(Control& from, Side side) const {
	std::vector<Control*> roots = search_roots(from);
	auto inside_roots = [&](const Control& c) {
		return std::any_of(roots.begin(), roots.end(), [&](Control* r) { return r == &c || r->is_ancestor_of(c); });
	};
	Control* current = &from;
	for (int step = 0; step < MAX_EXPLICIT_STEPS; ++step) {
		const std::string& path = current->focus_neighbor[side];
		Control* candidate = path.empty() ? nullptr : dynamic_cast<Control*>(current->get_node_or_null(path));
		// An empty path, or one that leads to no control, hands over to geometry. That search
		// measures from `current`, which may be a skipped neighbour, so it can even return `from`;
		// handle_input checks for this.
		if (!candidate) {
			return find_by_geometry(*current, side, roots);
		}
		if (is_selectable(*candidate) && inside_roots(*candidate)) {
			return candidate;
		}
		current = candidate; // walk through a hidden or disabled neighbour as if standing on it
	}
	return nullptr;
}

Control* FocusContext::find_by_geometry(const Control& from, Side side, const std::vector<Control*>& roots) {
	auto from_corners = corners(from);
	Vector2 dir = direction(side);
	// The farthest reach of `from` towards the side. Moving right from a control spanning x 0 to
	// 100 gives 100; moving left from one spanning 200 to 300 gives -200.
	double leading = -FAR;
	for (Vector2 c : from_corners) {
		leading = std::max(leading, dir.dot(c));
	}
	double best_distance = FAR;
	Control* best = nullptr;
	for (Control* root : roots) {
		walk_controls(*root, [&](Control& candidate) {
			if (&candidate == &from || !is_selectable(candidate)) {
				return;
			}
			auto cand = corners(candidate);
			double nearest = FAR;
			for (Vector2 c : cand) {
				nearest = std::min(nearest, dir.dot(c));
			}
			// The whole candidate must lie beyond that edge. With a leading value of 100, one
			// starting at x = 100 passes thanks to the small tolerance, while one starting at 90
			// is dropped.
			if (nearest <= leading - 0.00001) {
				return;
			}
			// Shortest gap between any edge of one rectangle and any edge of the other. On a tie
			// the candidate visited first stays.
			double distance = FAR;
			for (int i = 0; i < 4; ++i) {
				Segment2D a{from_corners[i], from_corners[(i + 1) % 4]};
				for (int j = 0; j < 4; ++j) {
					distance = std::min(distance, segment_distance(a, {cand[j], cand[(j + 1) % 4]}));
				}
			}
			if (distance < best_distance) {
				best_distance = distance;
				best = &candidate;
			}
		});
	}
	return best;
}

Control* FocusContext::find_next(Control& from, bool backwards) const {
	const std::string& path = backwards ? from.focus_previous : from.focus_next;
	if (!path.empty()) {
		// A target that is missing or not selectable is ignored, and tree order decides instead.
		if (auto* target = dynamic_cast<Control*>(from.get_node_or_null(path)); target && is_selectable(*target)) {
			return target;
		}
	}
	std::vector<Control*> order;
	for (Control* root : search_roots(from)) {
		walk_controls(*root, [&](Control& c) {
			// `from` is listed even when it is not selectable, because its place in the order is
			// the starting point.
			if (&c == &from || is_selectable(c)) {
				order.push_back(&c);
			}
		});
	}
	auto it = std::find(order.begin(), order.end(), &from);
	// `from` is absent when it is hidden or outside the searched roots.
	if (order.size() < 2 || it == order.end()) {
		return nullptr;
	}
	std::size_t index = static_cast<std::size_t>(it - order.begin());
	std::size_t count = order.size();
	// Adding `count` before subtracting keeps the unsigned index from wrapping below zero:
	// backwards from 0 of 3 gives (0 + 2) % 3 = 2.
	return order[backwards ? (index + count - 1) % count : (index + 1) % count];
}

} // namespace engine
