#pragma once

#include "engine/ui/range.h"

#include <string>

namespace game {

// The settings slider: taking the focus, a press and every value change play
// a quiet sound.
class MyHSlider : public engine::HSlider {
	ENGINE_NODE(MyHSlider, engine::HSlider)
public:
	static constexpr double SOUND_VOLUME_DB = -10.0;
	static constexpr double PITCH_VARIATION = 0.2;

	std::string focus_entered_sound = "sounds/ui_focus.wav";
	std::string value_change_sound = "sounds/ui_focus.wav";

	MyHSlider();
	void on_focus_entered();
	void on_pressed();
	void on_value_changed(double value);

protected:
	void _ready();

private:
	void _on_gui_input(engine::InputEvent* event);
};

} // namespace game
