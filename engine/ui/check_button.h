#pragma once

#include "engine/ui/button.h"

namespace engine {

// A toggle button with a check box drawn at its right end. Theme (besides
// Button's): colours "check_color" (the mark) and "check_frame_color",
// constant "check_size".
class CheckButton final : public Button {
	ENGINE_NODE(CheckButton, Button)
public:
	CheckButton();
	explicit CheckButton(std::string text) : CheckButton() { set_text(std::move(text)); }

	void _draw(UiCanvas& canvas) override;

protected:
	double _indicator_width() const override;
};

} // namespace engine
