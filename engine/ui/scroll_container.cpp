/*
 * Scrolls children inside a smaller view by placing them at the negated scroll offset. Wheel,
 * drag, setters and focus all end in _set_scroll, which limits the offset, queues a sort and emits
 * scrolled; _sort then moves the children. Bar visibility, view size, largest offset and grabber
 * rectangles are computed afresh on each call from the children's minimum sizes and the
 * container's size, so there is no cached geometry to invalidate. The only state kept is the
 * offset and the drag in progress.
 */
#include "engine/ui/scroll_container.h"

#include "engine/core/input_event.h"
#include "engine/ui/style_box.h"
#include "engine/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int DEFAULT_BAR_WIDTH = 10;
constexpr double MIN_GRABBER = 16.0;

// NEVER counts as scrolling too; it only hides the bar.
bool scrolls(ScrollContainer::ScrollMode mode) { return mode != ScrollContainer::ScrollMode::DISABLED; }
} // namespace

ScrollContainer::ScrollContainer() {
	_push_theme_type("ScrollContainer");
	clip_contents = true;
	mouse_filter = MouseFilter::PASS;
}

int ScrollContainer::_bar_width() const { return get_theme_constant("bar_width", DEFAULT_BAR_WIDTH); }

// The children share one origin, so the content is the largest minimum on each axis, not a sum:
// 100x400 and 300x50 give 300x400.
Vector2 ScrollContainer::_content_size() const {
	Vector2 size;
	for (Control* child : _sortable_children()) {
		Vector2 min = child->get_combined_minimum_size();
		size = {std::max(size.x, min.x), std::max(size.y, min.y)};
	}
	return size;
}

bool ScrollContainer::is_v_bar_visible() const {
	if (vertical_scroll_mode == ScrollMode::ALWAYS) {
		return true;
	}
	// Compared with the full size, not with _view_size, which calls this method and would recurse
	// without end.
	return vertical_scroll_mode == ScrollMode::AUTO && _content_size().y > get_size().y;
}

bool ScrollContainer::is_h_bar_visible() const {
	if (horizontal_scroll_mode == ScrollMode::ALWAYS) {
		return true;
	}
	return horizontal_scroll_mode == ScrollMode::AUTO && _content_size().x > get_size().x;
}

Vector2 ScrollContainer::_view_size() const {
	Vector2 view = get_size();
	if (is_v_bar_visible()) {
		view.x -= _bar_width();
	}
	if (is_h_bar_visible()) {
		view.y -= _bar_width();
	}
	// Stays at 0 when the container is smaller than a bar.
	return {std::max(0.0, view.x), std::max(0.0, view.y)};
}

// Content 500 high in a view of 200 can scroll by 300. A disabled axis gives 0, which pins its
// offset to 0.
Vector2 ScrollContainer::get_max_scroll() const {
	Vector2 content = _content_size(), view = _view_size();
	return {scrolls(horizontal_scroll_mode) ? std::max(0.0, content.x - view.x) : 0.0,
			scrolls(vertical_scroll_mode) ? std::max(0.0, content.y - view.y) : 0.0};
}

Vector2 ScrollContainer::_get_minimum_size() const {
	Vector2 content = _content_size();
	// A scrolling axis can shrink below its content and asks for nothing; a disabled one needs the
	// content's full minimum.
	Vector2 min(scrolls(horizontal_scroll_mode) ? 0.0 : content.x, scrolls(vertical_scroll_mode) ? 0.0 : content.y);
	if (vertical_scroll_mode == ScrollMode::ALWAYS) {
		min.x += _bar_width();
	}
	if (horizontal_scroll_mode == ScrollMode::ALWAYS) {
		min.y += _bar_width();
	}
	if (auto style = get_theme_stylebox("panel")) {
		min += style->get_minimum_size();
	}
	return min;
}

// Rounds to whole pixels, then limits: 312.4 with a maximum of 300 becomes 300. An unchanged
// offset returns early without a signal, and _gui_input relies on that to tell whether the wheel
// moved anything. The offset is stored before the signal, so handlers read the new value.
void ScrollContainer::_set_scroll(Vector2 scroll) {
	Vector2 max = get_max_scroll();
	scroll = {std::clamp(std::round(scroll.x), 0.0, max.x), std::clamp(std::round(scroll.y), 0.0, max.y)};
	if (scroll == _scroll) {
		return;
	}
	_scroll = scroll;
	queue_sort();
	scrolled.emit();
}

void ScrollContainer::set_scroll_horizontal(double value) { _set_scroll({value, _scroll.y}); }
void ScrollContainer::set_scroll_vertical(double value) { _set_scroll({_scroll.x, value}); }

void ScrollContainer::_sort() {
	Vector2 view = _view_size();
	Vector2 max = get_max_scroll();
	// The content or the container may have shrunk since the offset was set. It is limited
	// directly here, because _set_scroll would queue another sort from inside this one.
	_scroll = {std::clamp(_scroll.x, 0.0, max.x), std::clamp(_scroll.y, 0.0, max.y)};
	for (Control* child : _sortable_children()) {
		Vector2 min = child->get_combined_minimum_size();
		// On a scrolling axis a child gets its minimum or the view, whichever is larger; on a
		// disabled axis it gets exactly the view. With an offset of 120, a child 500 high in a
		// view of 200 lies from -120 to 380.
		Vector2 size(scrolls(horizontal_scroll_mode) ? std::max(min.x, view.x) : view.x,
				scrolls(vertical_scroll_mode) ? std::max(min.y, view.y) : view.y);
		child->_set_rect_from_parent({-_scroll, size});
	}
}

void ScrollContainer::ensure_control_visible(const Control& control) {
	if (!is_ancestor_of(control)) {
		return;
	}
	Rect2 rect = control.get_global_rect();
	// Measured from the container's corner with the current offset already applied, so the
	// corrections below are added to that offset.
	Vector2 local = rect.position - get_global_position();
	Vector2 view = _view_size();
	Vector2 scroll = _scroll;
	for (int axis = 0; axis < 2; ++axis) {
		double start = axis == 0 ? local.x : local.y;
		double extent = axis == 0 ? rect.size.x : rect.size.y;
		double room = axis == 0 ? view.x : view.y;
		double& offset = axis == 0 ? scroll.x : scroll.y;
		if (start < 0.0) {
			offset += start;
		} else if (start + extent > room) {
			// Moves just far enough to show the end, but not past the start. In a view of 200, a
			// control at 150 that is 100 long moves by 50; one 300 long moves by 150, so its start
			// is at the view's edge.
			offset += std::min(start + extent - room, start);
		}
	}
	_set_scroll(scroll);
}

void ScrollContainer::_descendant_focused(Control& control) {
	if (follow_focus) {
		ensure_control_visible(control);
	}
}

Rect2 ScrollContainer::v_bar_rect() const {
	if (!is_v_bar_visible()) {
		return {};
	}
	// The track is as long as the view, so it ends where a visible horizontal bar begins.
	return {get_size().x - _bar_width(), 0, static_cast<double>(_bar_width()), _view_size().y};
}

Rect2 ScrollContainer::h_bar_rect() const {
	if (!is_h_bar_visible()) {
		return {};
	}
	return {0, get_size().y - _bar_width(), _view_size().x, static_cast<double>(_bar_width())};
}

Rect2 ScrollContainer::v_grabber_rect() const {
	Rect2 track = v_bar_rect();
	// At least 1, so that a bar shown without content does not divide by zero.
	double content = std::max(_content_size().y, 1.0);
	if (track.size.y <= 0.0) {
		return {};
	}
	// The grabber takes the share of the track that the view takes of the content. With a track
	// and view of 200 and content of 800 it is 50 long, and at offset 300 of 600 it starts at 75.
	double length = std::clamp(track.size.y * _view_size().y / content, MIN_GRABBER, track.size.y);
	double max = get_max_scroll().y;
	double position = max > 0.0 ? (track.size.y - length) * _scroll.y / max : 0.0;
	return {track.position.x, position, track.size.x, length};
}

Rect2 ScrollContainer::h_grabber_rect() const {
	Rect2 track = h_bar_rect();
	double content = std::max(_content_size().x, 1.0);
	if (track.size.x <= 0.0) {
		return {};
	}
	double length = std::clamp(track.size.x * _view_size().x / content, MIN_GRABBER, track.size.x);
	double max = get_max_scroll().x;
	double position = max > 0.0 ? (track.size.x - length) * _scroll.x / max : 0.0;
	return {position, track.position.y, length, track.size.y};
}

// Returns true when the event was used. A wheel step at the end of the range changes nothing and
// returns false, unless a drag is in progress.
bool ScrollContainer::_gui_input(InputEvent& event) {
	if (auto* button = dynamic_cast<InputEventMouseButton*>(&event)) {
		Vector2 before = _scroll;
		if (button->pressed) {
			switch (button->button_index) {
			case MouseButton::WHEEL_UP: _set_scroll(_scroll - Vector2(0, WHEEL_STEP * button->factor)); break;
			case MouseButton::WHEEL_DOWN: _set_scroll(_scroll + Vector2(0, WHEEL_STEP * button->factor)); break;
			case MouseButton::WHEEL_LEFT: _set_scroll(_scroll - Vector2(WHEEL_STEP * button->factor, 0)); break;
			case MouseButton::WHEEL_RIGHT: _set_scroll(_scroll + Vector2(WHEEL_STEP * button->factor, 0)); break;
			case MouseButton::LEFT: {
				Vector2 local = to_local(button->position);
				if (v_bar_rect().has_point(local)) {
					_dragging = 1;
					Rect2 grab = v_grabber_rect();
					// Remembers where the grabber was held, so it does not jump when dragged. A
					// press elsewhere on the track uses the grabber's middle, which the next mouse
					// motion brings under the pointer.
					_drag_grab = grab.has_point(local) ? local.y - grab.position.y : grab.size.y / 2.0;
				} else if (h_bar_rect().has_point(local)) {
					_dragging = 0;
					Rect2 grab = h_grabber_rect();
					_drag_grab = grab.has_point(local) ? local.x - grab.position.x : grab.size.x / 2.0;
				} else {
					return false;
				}
				break;
			}
			default: return false;
			}
			return _scroll != before || _dragging >= 0;
		}
		// Ends the drag wherever the button is released, even outside the bar.
		if (button->button_index == MouseButton::LEFT && _dragging >= 0) {
			_dragging = -1;
			return true;
		}
		return false;
	}
	if (auto* motion = dynamic_cast<InputEventMouseMotion*>(&event); motion && _dragging >= 0) {
		Vector2 local = to_local(motion->position);
		Vector2 max = get_max_scroll();
		if (_dragging == 1) {
			Rect2 track = v_bar_rect(), grab = v_grabber_rect();
			// The reverse of v_grabber_rect: with 150 of free track, a maximum of 600, the pointer
			// at 95 and a hold of 20, the offset is 75 / 150 * 600 = 300. _set_scroll limits
			// pointers beyond the ends. A grabber that fills the track leaves no room to divide
			// by.
			double room = track.size.y - grab.size.y;
			set_scroll_vertical(room > 0.0 ? (local.y - _drag_grab) / room * max.y : 0.0);
		} else {
			Rect2 track = h_bar_rect(), grab = h_grabber_rect();
			double room = track.size.x - grab.size.x;
			set_scroll_horizontal(room > 0.0 ? (local.x - _drag_grab) / room * max.x : 0.0);
		}
		return true;
	}
	return false;
}

void ScrollContainer::_draw(UiCanvas& canvas) {
	if (auto style = get_theme_stylebox("panel")) {
		canvas.draw_style_box(*style, {{}, get_size()});
	}
}

void ScrollContainer::_draw_over(UiCanvas& canvas) {
	Color track = get_theme_color("scroll_color", Color(0, 0, 0, 0.35));
	Color grabber = get_theme_color(_dragging >= 0 ? "grabber_pressed_color" : "grabber_color", Color(0.8, 0.8, 0.85, 0.8));
	for (auto [bar, grab] : {std::pair{v_bar_rect(), v_grabber_rect()}, std::pair{h_bar_rect(), h_grabber_rect()}}) {
		// A hidden bar has an empty rectangle and is skipped.
		if (bar.size.x > 0.0 && bar.size.y > 0.0) {
			canvas.draw_rect(bar, track);
			canvas.draw_rect(grab.grow(-2.0), grabber);
		}
	}
}

} // namespace engine
