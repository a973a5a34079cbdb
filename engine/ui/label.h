#pragma once

#include "engine/ui/control.h"

#include <string>
#include <vector>

namespace engine {

enum class HorizontalAlignment { LEFT, CENTER, RIGHT };
enum class VerticalAlignment { TOP, CENTER, BOTTOM };
constexpr int enum_value_count(HorizontalAlignment) { return static_cast<int>(HorizontalAlignment::RIGHT) + 1; }
constexpr int enum_value_count(VerticalAlignment) { return static_cast<int>(VerticalAlignment::BOTTOM) + 1; }

// A plain text. With `autowrap` it breaks into lines that fit its width and
// asks for the height they need; with `clip_text` it asks for no width and
// cuts what does not fit. Theme: "font", "font_size", "font_color",
// "line_spacing", style "normal".
class Label : public Control {
	ENGINE_NODE(Label, Control)
public:
	Label();
	explicit Label(std::string text);

	const std::string& get_text() const { return _text; }
	void set_text(std::string text);
	HorizontalAlignment horizontal_alignment = HorizontalAlignment::LEFT;
	VerticalAlignment vertical_alignment = VerticalAlignment::TOP;
	void set_horizontal_alignment(HorizontalAlignment alignment) { horizontal_alignment = alignment; }
	void set_vertical_alignment(VerticalAlignment alignment) { vertical_alignment = alignment; }
	bool is_autowrap() const { return _autowrap; }
	void set_autowrap(bool autowrap);
	bool is_clipping_text() const { return _clip_text; }
	void set_clip_text(bool clip);
	bool is_uppercase() const { return _uppercase; }
	void set_uppercase(bool uppercase);
	// Shortcut for the "font_size" override.
	void set_font_size(int size) { add_theme_font_size_override("font_size", size); }

	// The lines as laid out at the current width.
	const std::vector<std::string>& get_lines() const;
	int get_line_count() const { return static_cast<int>(get_lines().size()); }
	double get_line_height() const;
	// Height of all lines, without the style's margins.
	double get_content_height() const;

	Vector2 _get_minimum_size() const override;
	void _draw(UiCanvas& canvas) override;
	void _size_changed() override;
	void _theme_changed() override { _lines_valid = false; }

private:
	double _wrap_width() const;
	std::string _shown_text() const;
	std::string _text;
	bool _autowrap = false;
	bool _clip_text = false;
	bool _uppercase = false;
	mutable std::vector<std::string> _lines;
	mutable double _lines_width = -1.0;
	mutable bool _lines_valid = false;
};

} // namespace engine
