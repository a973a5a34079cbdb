#pragma once

#include "engine/core/texture_ref.h"
#include "engine/ui/base_button.h"
#include "engine/ui/label.h"

#include <string>

namespace engine {

class FocusContext;

// A button with a text and an optional icon. Theme: styles "normal",
// "hover", "pressed", "hover_pressed", "disabled", "focus"; colours
// "font_color", "font_hover_color", "font_pressed_color",
// "font_disabled_color", "font_focus_color"; "font", "font_size";
// constant "h_separation" (between icon and text).
class Button : public BaseButton {
	ENGINE_NODE(Button, BaseButton)
public:
	Button();
	explicit Button(std::string text);

	const std::string& get_text() const { return _text; }
	void set_text(std::string text);
	const TextureRef& get_icon() const { return _icon; }
	void set_icon(TextureRef icon);
	// Draws no background except the focus look.
	bool flat = false;
	void set_flat(bool value) { flat = value; }
	HorizontalAlignment alignment = HorizontalAlignment::CENTER;
	// Asks for no text width and cuts the text to fit.
	bool clip_text = false;
	void set_clip_text(bool clip);

	// The style box drawn for the current state (null when flat or unthemed).
	std::shared_ptr<StyleBox> get_current_stylebox() const;
	Color get_current_font_color() const;

	Vector2 _get_minimum_size() const override;
	void _draw(UiCanvas& canvas) override;

	// Draws every focus context that is on `control` as a ring: the first
	// with the "focus" style, each further one 4 pixels further out.
	static void draw_focus(UiCanvas& canvas, const Control& control);

protected:
	// Room on the right for a subclass's indicator (check box, arrow).
	virtual double _indicator_width() const { return 0.0; }
	Rect2 _content_rect() const;

private:
	std::string _text;
	TextureRef _icon;
};

} // namespace engine
