/*
 * Edits one line of UTF-8 text and draws it scrolled so that the caret stays in view. `_caret` is
 * a byte offset that must sit on a character boundary, while `max_length` counts characters, so
 * edits step through the text character by character. _gui_input() turns keys into edits, and
 * those that alter the text end in _changed(), which emits the signal. _draw() works out the
 * scroll offset from the caret on each call.
 */
#include "engine/ui/line_edit.h"

#include "engine/core/input_event.h"
#include "engine/ui/style_box.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_font.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {
constexpr double MIN_WIDTH = 80.0;
// Indexed by digit, from 0 to 9: Shift+2 gives '@'.
constexpr std::string_view SHIFTED_DIGITS = ")!@#$%^&*(";

// The character a key types on a US layout, or 0.
char typed_char(const InputEventKey& key) {
	int code = key.keycode;
	// Chords with Ctrl, Alt or Meta type nothing, and neither does a code outside printable ASCII,
	// so the event is left for others.
	if (key.ctrl || key.alt || key.meta || code < 32 || code > 126) {
		return 0;
	}
	char c = static_cast<char>(code);
	if (!key.shift) {
		return c;
	}
	if (c >= 'a' && c <= 'z') {
		return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	}
	if (c >= '0' && c <= '9') {
		return SHIFTED_DIGITS[static_cast<std::size_t>(c - '0')];
	}
	switch (c) {
	case '-': return '_';
	case '=': return '+';
	case '[': return '{';
	case ']': return '}';
	case '\\': return '|';
	case ';': return ':';
	case '\'': return '"';
	case ',': return '<';
	case '.': return '>';
	case '/': return '?';
	case '`': return '~';
	default: return c;
	}
}

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the start of a character. In "aé" (3
// bytes) index 3 gives 1, not 2. At 0 it stays at 0.
std::size_t previous_char(const std::string& text, std::size_t index) {
	if (index == 0) {
		return 0;
	}
	--index;
	while (index > 0 && (static_cast<unsigned char>(text[index]) & 0xC0) == 0x80) {
		--index;
	}
	return index;
}
} // namespace

LineEdit::LineEdit() {
	_push_theme_type("LineEdit");
	clip_contents = true;
	focus_mode = FocusMode::ALL;
}

int LineEdit::_length() const {
	int count = 0;
	for (std::size_t i = 0; i < _text.size(); i += utf8_char_length(_text, i)) {
		++count;
	}
	return count;
}

void LineEdit::set_text(std::string text) {
	_text = std::move(text);
	if (max_length > 0) {
		std::size_t i = 0;
		// Counts whole characters, so the cut does not split one: a limit of 2 on "aéb" keeps 3
		// bytes, "aé".
		for (int n = 0; i < _text.size() && n < max_length; ++n) {
			i += utf8_char_length(_text, i);
		}
		_text.resize(i);
	}
	_caret = _text.size();
}

void LineEdit::set_caret_column(std::size_t column) {
	column = std::min(column, _text.size());
	// An offset inside a character moves back to its start; the end of the text is a valid place
	// as well.
	while (column > 0 && column < _text.size() && (static_cast<unsigned char>(_text[column]) & 0xC0) == 0x80) {
		--column;
	}
	_caret = column;
}

void LineEdit::insert_text_at_caret(std::string_view text) {
	std::string inserted;
	// With a limit of 5 and 3 characters present, inserting "abcd" adds "ab". At the limit nothing
	// goes in.
	int room = max_length > 0 ? max_length - _length() : 1 << 30;
	for (std::size_t i = 0; i < text.size() && room > 0; --room) {
		std::size_t step = utf8_char_length(text, i);
		if (static_cast<unsigned char>(text[i]) >= 32) {
			inserted += text.substr(i, step);
		} else {
			// Balances the loop's --room, so a skipped character takes no space.
			++room; // control characters are not typed
		}
		i += step;
	}
	// Without a real insertion the text is the same and no signal is sent.
	if (inserted.empty()) {
		return;
	}
	_text.insert(_caret, inserted);
	_caret += inserted.size();
	_changed();
}

void LineEdit::_changed() { text_changed.emit(_text); }

std::string LineEdit::_shown() const {
	if (!secret) {
		return _text;
	}
	// One star for each character, not each byte, so _draw() has to convert the caret to match.
	return std::string(static_cast<std::size_t>(_length()), '*');
}

bool LineEdit::_gui_input(InputEvent& event) {
	if (auto* button = dynamic_cast<InputEventMouseButton*>(&event)) {
		if (button->button_index == MouseButton::LEFT && button->pressed) {
			grab_focus();
			_caret = _text.size();
			return true;
		}
		return false;
	}
	auto* key = dynamic_cast<InputEventKey*>(&event);
	// A read-only field uses no keys, though a click above still focuses it.
	if (!key || !key->pressed || !editable) {
		return false;
	}
	switch (key->keycode) {
	case key::BACKSPACE:
		// With nothing to remove, the key still counts as used, so it does not go on to move the
		// focus. Delete and the arrows do the same at their ends.
		if (_caret > 0) {
			std::size_t from = previous_char(_text, _caret);
			_text.erase(from, _caret - from);
			_caret = from;
			_changed();
		}
		return true;
	case key::DELETE:
		if (_caret < _text.size()) {
			_text.erase(_caret, utf8_char_length(_text, _caret));
			_changed();
		}
		return true;
	case key::LEFT: _caret = previous_char(_text, _caret); return true;
	case key::RIGHT:
		if (_caret < _text.size()) {
			_caret += utf8_char_length(_text, _caret);
		}
		return true;
	case key::HOME: _caret = 0; return true;
	case key::END: _caret = _text.size(); return true;
	case key::ENTER:
	case key::KP_ENTER: text_submitted.emit(_text); return true;
	default: break;
	}
	if (char c = typed_char(*key)) {
		// One byte is a whole character here, since typed_char() returns only ASCII.
		insert_text_at_caret(std::string_view(&c, 1));
		return true;
	}
	return false;
}

Vector2 LineEdit::_get_minimum_size() const {
	auto font = get_theme_font();
	int size = get_theme_font_size();
	Vector2 min(MIN_WIDTH, font ? font->line_height(size) : size * 1.2);
	if (auto style = get_theme_stylebox("normal")) {
		min += style->get_minimum_size();
	}
	return min;
}

void LineEdit::_draw(UiCanvas& canvas) {
	bool focused = has_focus_anywhere();
	auto style = get_theme_stylebox(!editable ? "read_only" : "normal");
	// A theme without a "read_only" style falls back to "normal".
	if (!style) {
		style = get_theme_stylebox("normal");
	}
	Rect2 area({}, get_size());
	if (style) {
		canvas.draw_style_box(*style, area);
		area.position = style->get_offset();
		area.size = area.size - style->get_minimum_size();
	}
	auto font = get_theme_font();
	if (!font) {
		return;
	}
	int size = get_theme_font_size();
	double line = font->line_height(size);
	double y = std::floor(area.position.y + (area.size.y - line) / 2.0);
	std::string shown = _shown();
	if (shown.empty() && !placeholder_text.empty()) {
		canvas.draw_text(*font, size, placeholder_text, {area.position.x, y},
				get_theme_color("font_placeholder_color", Color(1, 1, 1, 0.4)));
	}
	std::size_t caret = _caret;
	// Turns the byte offset into a count of stars: after "aé" the caret goes from 3 to 2.
	if (secret) {
		caret = 0;
		for (std::size_t i = 0; i < _caret; i += utf8_char_length(_text, i)) {
			++caret;
		}
	}
	double caret_x = text_width(font.get(), size, std::string_view(shown).substr(0, caret));
	// Keep the caret inside the box.
	if (caret_x - _scroll > area.size.x - 2.0) {
		// Leaves room for the caret, which is 2 wide: in an area of 100, a caret at 150 scrolls by
		// 52 and is drawn at 98.
		_scroll = caret_x - area.size.x + 2.0;
	} else if (caret_x < _scroll) {
		// Moving left past the visible part puts the caret at the left edge.
		_scroll = caret_x;
	}
	if (!shown.empty()) {
		canvas.draw_text(*font, size, shown, {area.position.x - _scroll, y}, get_theme_color("font_color"));
	}
	if (focused && editable) {
		canvas.draw_rect({area.position.x + caret_x - _scroll, y, 2.0, line}, get_theme_color("caret_color"));
	}
}

} // namespace engine
