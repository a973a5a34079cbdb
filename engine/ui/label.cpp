/*
 * Breaks a text into lines, measures them and draws them aligned in the style's inner area.
 * Changes of text, case, wrapping or theme only mark the line cache stale; get_lines() rebuilds it
 * on demand, and measuring and drawing both read from it. With autowrap the width decides the
 * height, so a new width asks for a new minimum size.
 */
#include "engine/ui/label.h"

#include "engine/core/strings.h"
#include "engine/ui/style_box.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_font.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

Label::Label() {
	_push_theme_type("Label");
	// Lets the pointer reach whatever lies behind the text.
	mouse_filter = MouseFilter::IGNORE;
}

Label::Label(std::string text) : Label() { _text = std::move(text); }

void Label::set_text(std::string text) {
	if (text == _text) {
		return;
	}
	_text = std::move(text);
	_lines_valid = false;
	update_minimum_size();
}

void Label::set_autowrap(bool autowrap) {
	_autowrap = autowrap;
	_lines_valid = false;
	update_minimum_size();
}

// The cached lines stay valid, since clipping changes neither the text nor the wrap width.
void Label::set_clip_text(bool clip) {
	_clip_text = clip;
	clip_contents = clip;
	update_minimum_size();
}

void Label::set_uppercase(bool uppercase) {
	_uppercase = uppercase;
	_lines_valid = false;
	update_minimum_size();
}

std::string Label::_shown_text() const {
	if (!_uppercase) {
		return _text;
	}
	return strings::to_upper(_text);
}

// 0 stands for no wrapping, so a wrapped label must not return it: a width of 10 with margins of
// 16 gives 1, not -6.
double Label::_wrap_width() const {
	if (!_autowrap) {
		return 0.0;
	}
	double width = get_size().x;
	if (auto style = get_theme_stylebox("normal")) {
		width -= style->get_minimum_size().x;
	}
	return std::max(1.0, width);
}

// The returned reference is to the cache, so its contents change with the next rebuild.
const std::vector<std::string>& Label::get_lines() const {
	double width = _wrap_width();
	if (!_lines_valid || width != _lines_width) {
		auto font = get_theme_font();
		_lines = wrap_text(font.get(), get_theme_font_size(), _shown_text(), width);
		_lines_width = width;
		_lines_valid = true;
	}
	return _lines;
}

double Label::get_line_height() const {
	auto font = get_theme_font();
	int size = get_theme_font_size();
	return font ? font->line_height(size) : size * 1.2;
}

double Label::get_content_height() const {
	int count = get_line_count();
	if (count == 0) {
		return 0.0;
	}
	// Gaps lie only between lines: 3 lines of 20 with a spacing of 4 take 68.
	return count * get_line_height() + (count - 1) * get_theme_constant("line_spacing", 0);
}

Vector2 Label::_get_minimum_size() const {
	Vector2 margins;
	if (auto style = get_theme_stylebox("normal")) {
		margins = style->get_minimum_size();
	}
	// Clipped text asks for the height of one line, however many it has.
	if (_clip_text) {
		return Vector2(0, get_line_height()) + margins;
	}
	double width = 0.0;
	// A wrapped label asks for no width of its own, because its lines come from the width it is
	// given.
	if (!_autowrap) {
		auto font = get_theme_font();
		int size = get_theme_font_size();
		for (const std::string& line : get_lines()) {
			width = std::max(width, std::ceil(text_width(font.get(), size, line)));
		}
	}
	return Vector2(width, std::ceil(get_content_height())) + margins;
}

void Label::_size_changed() {
	// A change of height alone keeps the wrap width and needs no new measuring.
	if (_autowrap && _wrap_width() != _lines_width) {
		_lines_valid = false;
		update_minimum_size(); // the height follows the width
	}
}

void Label::_draw(UiCanvas& canvas) {
	Rect2 area({}, get_size());
	if (auto style = get_theme_stylebox("normal")) {
		canvas.draw_style_box(*style, area);
		area.position = style->get_offset();
		area.size = area.size - style->get_minimum_size();
	}
	auto font = get_theme_font();
	if (!font) {
		return;
	}
	int size = get_theme_font_size();
	Color color = get_theme_color("font_color");
	double line_height = get_line_height();
	double step = line_height + get_theme_constant("line_spacing", 0);
	double height = get_content_height();
	double y = area.position.y;
	if (vertical_alignment == VerticalAlignment::CENTER) {
		// Rounded down to whole units: 67 in an area of 100 starts at 16. Text taller than the
		// area gets a negative offset and sticks out at both ends.
		y += std::floor((area.size.y - height) / 2.0);
	} else if (vertical_alignment == VerticalAlignment::BOTTOM) {
		y += area.size.y - height;
	}
	for (const std::string& line : get_lines()) {
		double width = font->measure(line, size).x;
		double x = area.position.x;
		if (horizontal_alignment == HorizontalAlignment::CENTER) {
			x += std::floor((area.size.x - width) / 2.0);
		} else if (horizontal_alignment == HorizontalAlignment::RIGHT) {
			x += area.size.x - width;
		}
		canvas.draw_text(*font, size, line, {x, y}, color);
		y += step;
	}
}

} // namespace engine
