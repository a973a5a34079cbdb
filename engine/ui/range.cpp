/*
 * Holds a number within bounds and shows it as a slider or a progress bar. Writes to the value
 * pass through _clamped, so changes to the bounds or the step correct it as well. The slider turns
 * mouse, wheel and action input into set_value calls, and both widgets draw from the ratio of the
 * value between its bounds.
 */
#include "engine/ui/range.h"

#include "engine/core/input_event.h"
#include "engine/ui/focus_context.h"
#include "engine/ui/gui.h"
#include "engine/ui/style_box.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_font.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
constexpr int DEFAULT_GRABBER = 16;
}

double Range::_clamped(double value) const {
	// NaN and infinities fall back to the minimum, since clamping would let NaN through.
	if (!std::isfinite(value)) {
		value = _min;
	}
	if (_step > 0.0) {
		// Steps count from the minimum: with minimum 5 and step 4, 12 becomes 13. The clamp comes
		// after, so a maximum off the grid can still be reached: with maximum 20, 20 snaps to 21
		// and returns to 20.
		value = _min + std::round((value - _min) / _step) * _step;
	}
	return std::clamp(value, _min, std::max(_min, _max));
}

void Range::set_value(double value) {
	value = _clamped(value);
	// Compared after snapping, so a request that lands on the current value runs neither the hook
	// nor the signal.
	if (value == _value) {
		return;
	}
	_value = value;
	_value_changed();
	value_changed.emit(_value);
}

void Range::set_value_no_signal(double value) {
	_value = _clamped(value);
	// The hook runs here even if the value stayed the same; only the signal is left out.
	_value_changed();
}

void Range::set_min(double value) {
	_min = value;
	// Sets the value again to fit the new bound, which emits value_changed if it has to move:
	// lowering the maximum to 50 takes a value of 80 down to 50.
	set_value(_value);
}

void Range::set_max(double value) {
	_max = value;
	set_value(_value);
}

void Range::set_step(double value) {
	_step = std::max(0.0, value);
	set_value(_value);
}

// An empty or reversed range gives 0, which also avoids dividing by zero.
double Range::get_as_ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }

void Range::set_as_ratio(double ratio) { set_value(_min + std::clamp(ratio, 0.0, 1.0) * (_max - _min)); }

HSlider::HSlider() {
	_push_theme_type("HSlider");
	focus_mode = FocusMode::ALL;
	_size_flags[1] = SIZE_SHRINK_CENTER;
}

Vector2 HSlider::_get_minimum_size() const {
	double grabber = get_theme_constant("grabber_size", DEFAULT_GRABBER);
	double track = 0.0;
	if (auto style = get_theme_stylebox("slider")) {
		track = style->get_minimum_size().y;
	}
	return {grabber * 2.0, std::max(grabber, track)};
}

// One move of the wheel or of an action. Without a step, a range of 0 to 50 moves by 0.5.
double HSlider::_keyboard_step() const { return get_step() > 0.0 ? get_step() : (get_max() - get_min()) / 100.0; }

void HSlider::_set_from_mouse(double local_x) {
	double grabber = get_theme_constant("grabber_size", DEFAULT_GRABBER);
	// The grabber's centre can travel only the width less one grabber. At width 216 and grabber 16
	// the room is 200, so x = 108 gives (108 - 8) / 200 = 0.5. With no room the value goes to the
	// minimum.
	double room = get_size().x - grabber;
	set_as_ratio(room > 0.0 ? (local_x - grabber / 2.0) / room : 0.0);
}

bool HSlider::_gui_input(InputEvent& event) {
	if (!editable) {
		return false;
	}
	if (auto* button = dynamic_cast<InputEventMouseButton*>(&event)) {
		if (button->button_index == MouseButton::LEFT) {
			// A left press starts the drag and jumps to the pointer at once; the release only ends
			// the drag.
			_dragging = button->pressed;
			if (button->pressed) {
				_set_from_mouse(to_local(button->position).x);
			}
			return true;
		}
		if (scrollable && button->pressed && button->button_index == MouseButton::WHEEL_UP) {
			set_value(get_value() + _keyboard_step());
			return true;
		}
		if (scrollable && button->pressed && button->button_index == MouseButton::WHEEL_DOWN) {
			set_value(get_value() - _keyboard_step());
			return true;
		}
		return false;
	}
	if (auto* motion = dynamic_cast<InputEventMouseMotion*>(&event)) {
		if (_dragging) {
			_set_from_mouse(to_local(motion->position).x);
			return true;
		}
		return false;
	}
	Gui* gui = get_gui();
	const FocusContext* context = gui ? &gui->acting_context() : nullptr;
	auto pressed = [&](std::string_view action) {
		return context ? context->is_action_pressed(event, action, true) : event.is_action_pressed(action, true);
	};
	bool rtl = is_layout_rtl();
	if (pressed("ui_left")) {
		set_value(get_value() + (rtl ? _keyboard_step() : -_keyboard_step()));
		return true;
	}
	if (pressed("ui_right")) {
		set_value(get_value() + (rtl ? -_keyboard_step() : _keyboard_step()));
		return true;
	}
	return false;
}

void HSlider::_draw(UiCanvas& canvas) {
	Vector2 size = get_size();
	double grabber = get_theme_constant("grabber_size", DEFAULT_GRABBER);
	bool highlight = is_hovered() || has_focus_anywhere() || _dragging;
	double ratio = is_layout_rtl() ? 1.0 - get_as_ratio() : get_as_ratio();
	// Left edge of the knob. At width 216, grabber 16 and ratio 0.25 it is 50, and the fill
	// reaches the knob's centre at 58. Right to left the ratio becomes 0.75, the knob starts at
	// 150 and the fill covers 158 to 216.
	double grab_x = std::floor(ratio * (size.x - grabber));
	if (auto track = get_theme_stylebox("slider")) {
		double h = std::max(track->get_minimum_size().y, 6.0);
		Rect2 rect(0, std::floor((size.y - h) / 2.0), size.x, h);
		canvas.draw_style_box(*track, rect);
		auto fill = get_theme_stylebox(highlight ? "grabber_area_highlight" : "grabber_area");
		if (!fill) {
			fill = get_theme_stylebox("grabber_area");
		}
		if (fill) {
			Rect2 filled = rect;
			filled.size.x = grab_x + grabber / 2.0;
			if (is_layout_rtl()) {
				filled.position.x = grab_x + grabber / 2.0;
				filled.size.x = size.x - filled.position.x;
			}
			canvas.draw_style_box(*fill, filled);
		}
	}
	Color color = get_theme_color(highlight ? "grabber_highlight_color" : "grabber_color", Color(0.9, 0.9, 0.95));
	StyleBoxFlat knob(editable ? color : color.with_alpha(color.a * 0.5));
	// A radius of half the side turns the square into a circle.
	knob.set_corner_radius_all(static_cast<int>(grabber / 2.0));
	canvas.draw_style_box(knob, {grab_x, std::floor((size.y - grabber) / 2.0), grabber, grabber});
}

ProgressBar::ProgressBar() {
	_push_theme_type("ProgressBar");
	mouse_filter = MouseFilter::PASS;
}

Vector2 ProgressBar::_get_minimum_size() const {
	Vector2 min;
	if (auto style = get_theme_stylebox("background")) {
		min = style->get_minimum_size();
	}
	if (show_percentage) {
		auto font = get_theme_font();
		int size = get_theme_font_size();
		// Without a font, the line height is estimated at 1.2 times the font size.
		min.y = std::max(min.y, font ? font->line_height(size) : size * 1.2);
	}
	return min;
}

void ProgressBar::_draw(UiCanvas& canvas) {
	Vector2 size = get_size();
	if (auto style = get_theme_stylebox("background")) {
		canvas.draw_style_box(*style, {{}, size});
	}
	double ratio = std::clamp(get_as_ratio(), 0.0, 1.0);
	double filled = std::round(size.x * ratio);
	if (auto fill = get_theme_stylebox("fill"); fill && filled > 0.0) {
		// Right-to-left layout flips the fill mode's side, so END_TO_BEGIN then grows from the
		// left.
		bool from_end = (fill_mode == FillMode::END_TO_BEGIN) != is_layout_rtl();
		canvas.draw_style_box(*fill, {from_end ? size.x - filled : 0.0, 0.0, filled, size.y});
	}
	if (show_percentage) {
		if (auto font = get_theme_font()) {
			int font_size = get_theme_font_size();
			// Rounded apart from the bar's pixels: a ratio of 0.333 on a 200 wide bar fills 67
			// pixels and reads 33%.
			std::string text = std::to_string(static_cast<int>(std::lround(ratio * 100.0))) + "%";
			Vector2 text_size = font->measure(text, font_size);
			canvas.draw_text(*font, font_size, text,
					{std::floor((size.x - text_size.x) / 2.0), std::floor((size.y - text_size.y) / 2.0)},
					get_theme_color("font_color"));
		}
	}
}

} // namespace engine
