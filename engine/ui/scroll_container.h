#pragma once

#include "engine/ui/container.h"

namespace engine {

// Shows a part of content larger than itself: its children are at least as
// large as the view and are moved by the scroll offsets. The mouse wheel
// scrolls (an offset that cannot move lets the wheel go on to an outer
// container), the bars can be dragged, and with `follow_focus` a descendant
// that takes some focus is scrolled into view.
class ScrollContainer final : public Container {
	ENGINE_NODE(ScrollContainer, Container)
public:
	enum class ScrollMode { DISABLED, AUTO, ALWAYS, NEVER }; // NEVER: scrolls, shows no bar
	friend constexpr int enum_value_count(ScrollMode) { return static_cast<int>(ScrollMode::NEVER) + 1; }
	static constexpr double WHEEL_STEP = 48.0;

	Signal<> scrolled;

	ScrollContainer();
	ScrollMode horizontal_scroll_mode = ScrollMode::DISABLED;
	ScrollMode vertical_scroll_mode = ScrollMode::AUTO;
	bool follow_focus = true;

	double get_scroll_horizontal() const { return _scroll.x; }
	double get_scroll_vertical() const { return _scroll.y; }
	void set_scroll_horizontal(double value);
	void set_scroll_vertical(double value);
	// The largest offsets (content size minus view size).
	Vector2 get_max_scroll() const;
	// Scrolls so that `control` (a descendant) lies inside the view.
	void ensure_control_visible(const Control& control);
	bool is_v_bar_visible() const;
	bool is_h_bar_visible() const;
	// The rectangles of the bars' tracks and grabbers (local; empty when hidden).
	Rect2 v_bar_rect() const;
	Rect2 v_grabber_rect() const;
	Rect2 h_bar_rect() const;
	Rect2 h_grabber_rect() const;

	Vector2 _get_minimum_size() const override;
	void _draw(UiCanvas& canvas) override;
	void _draw_over(UiCanvas& canvas) override;
	bool _gui_input(InputEvent& event) override;
	void _descendant_focused(Control& control) override;

protected:
	void _sort() override;

private:
	Vector2 _content_size() const;
	Vector2 _view_size() const;
	int _bar_width() const;
	void _set_scroll(Vector2 scroll);
	Vector2 _scroll;
	int _dragging = -1; // 0: horizontal bar, 1: vertical bar
	double _drag_grab = 0.0;
};

} // namespace engine
