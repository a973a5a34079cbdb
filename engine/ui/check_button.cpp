/*
 * Draws a box at the right end of a toggle button and a mark in it while the toggle state is on.
 * Button paints background, icon and text first, and _indicator_width keeps its content area out
 * of the strip the box occupies.
 */
#include "engine/ui/check_button.h"

#include "engine/ui/style_box.h"
#include "engine/ui/ui_canvas.h"

#include <cmath>

namespace engine {

namespace {
constexpr int DEFAULT_CHECK_SIZE = 20;
constexpr double CHECK_GAP = 8.0;
} // namespace

CheckButton::CheckButton() {
	_push_theme_type("CheckButton");
	toggle_mode = true;
	alignment = HorizontalAlignment::LEFT;
}

// The defaults reserve 20 + 8 = 28 pixels; _draw has to read the same "check_size" for the box to
// fit.
double CheckButton::_indicator_width() const { return get_theme_constant("check_size", DEFAULT_CHECK_SIZE) + CHECK_GAP; }

void CheckButton::_draw(UiCanvas& canvas) {
	Button::_draw(canvas);
	double box = get_theme_constant("check_size", DEFAULT_CHECK_SIZE);
	Rect2 area({}, get_size());
	if (auto style = get_theme_stylebox("normal")) {
		area.size.x -= style->get_margin(SIDE_RIGHT);
	}
	// At width 120 with a right margin of 6, a box of 20 starts at 94.
	Rect2 frame(area.size.x - box, std::floor((get_size().y - box) / 2.0), box, box);
	Color frame_color = get_theme_color("check_frame_color", Color(0.8, 0.8, 0.85));
	if (is_disabled()) {
		frame_color = frame_color.with_alpha(frame_color.a * 0.5);
	}
	StyleBoxFlat frame_style(Color(0, 0, 0, 0.35));
	frame_style.border_color = frame_color;
	frame_style.set_border_width_all(2);
	frame_style.set_corner_radius_all(3);
	canvas.draw_style_box(frame_style, frame);
	if (is_pressed()) {
		StyleBoxFlat mark(get_theme_color("check_color", Color(0.45, 0.85, 0.45)));
		mark.set_corner_radius_all(2);
		canvas.draw_style_box(mark, frame.grow(-5.0));
	}
}

} // namespace engine
