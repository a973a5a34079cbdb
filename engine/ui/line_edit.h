#pragma once

#include "engine/ui/control.h"

#include <string>

namespace engine {

// One line of text the player types while it has the focus: printable keys
// insert at the caret, Backspace and Delete remove, Left, Right, Home and
// End move the caret, Enter submits. Keys it uses do not move the focus;
// gamepad navigation and Tab still do. Theme: styles "normal", "focus",
// "read_only"; colours "font_color", "font_placeholder_color",
// "caret_color"; "font", "font_size".
class LineEdit final : public Control {
	ENGINE_NODE(LineEdit, Control)
public:
	Signal<const std::string&> text_changed;
	Signal<const std::string&> text_submitted;

	LineEdit();

	const std::string& get_text() const { return _text; }
	// Replaces the text (cut to max_length) without emitting text_changed; the caret goes to the end.
	void set_text(std::string text);
	std::string placeholder_text;
	// In characters; 0: no limit.
	int max_length = 0;
	bool editable = true;
	bool secret = false;
	// Byte offset of the caret in the text.
	std::size_t get_caret_column() const { return _caret; }
	void set_caret_column(std::size_t column);
	// Inserts at the caret as typed text would (emits text_changed).
	void insert_text_at_caret(std::string_view text);

	Vector2 _get_minimum_size() const override;
	void _draw(UiCanvas& canvas) override;
	bool _gui_input(InputEvent& event) override;

private:
	std::string _shown() const;
	int _length() const;
	void _changed();
	std::string _text;
	std::size_t _caret = 0;
	double _scroll = 0.0;
};

} // namespace engine
