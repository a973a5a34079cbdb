#pragma once

#include "engine/core/texture_ref.h"
#include "engine/ui/control.h"

#include <string>
#include <vector>

namespace engine {

// Text with markup, wrapped to its width:
//   [color=#RRGGBB]...[/color] (also #RRGGBBAA and the 3-digit form),
//   [b]...[/b] (the "bold_font"), [center]...[/center] (centred lines),
//   [img]path[/img] or [img=WxH]path[/img] (an inline image, scaled to the
//   line height unless sized).
// Tags nest. A tag it does not know, or a closing tag with no opening one,
// shows as the text it is. With `fit_content` it asks for the height of its
// content. Theme: "normal_font" (else "font"), "bold_font", "font_size",
// "default_color", "line_separation", style "normal".
class RichTextLabel : public Control {
	ENGINE_NODE(RichTextLabel, Control)
public:
	// A piece of the laid-out text: a run of one colour and weight, or an image.
	struct Run {
		std::string text;
		TextureRef image; // set for an image
		Color color;
		bool bold = false;
		Rect2 rect; // in the control, content margins included
	};

	RichTextLabel();

	const std::string& get_text() const { return _text; }
	void set_text(std::string text);
	// Appends markup.
	void append_text(std::string_view text);
	void clear();
	bool fit_content = false;
	void set_fit_content(bool fit);
	bool autowrap = true;

	// The text without its tags (images left out).
	std::string get_parsed_text() const;
	// The runs at the current width, in reading order.
	const std::vector<Run>& get_runs() const;
	double get_content_height() const;
	int get_line_count() const;

	Vector2 _get_minimum_size() const override;
	void _draw(UiCanvas& canvas) override;
	void _size_changed() override;
	void _theme_changed() override { _layout_valid = false; }

private:
	struct Piece { // parsed, before layout
		std::string text;
		TextureRef image;
		Vector2 image_size;
		Color color;
		bool has_color = false;
		bool bold = false;
		bool centered = false;
		bool newline = false;
	};
	void _parse();
	void _layout() const;
	double _content_width() const;
	std::string _text;
	std::vector<Piece> _pieces;
	mutable std::vector<Run> _runs;
	mutable double _height = 0.0;
	mutable double _layout_width = -1.0;
	mutable int _lines = 0;
	mutable bool _layout_valid = false;
};

} // namespace engine
