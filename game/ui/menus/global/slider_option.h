#pragma once

#include "engine/core/signal.h"
#include "engine/ui/box_container.h"

#include <string>

namespace engine {
class HSlider;
class Label;
} // namespace engine

namespace game {

// A labelled percentage slider of the options pages: children `Label`, a
// horizontal slider (the first one among the children) and `Value`, which
// shows the slider's value (0 to 1) × 100 rounded to a whole number, then "%".
class SliderOption : public engine::HBoxContainer {
	ENGINE_NODE(SliderOption, engine::HBoxContainer)
public:
	// The slider's own value, 0 to 1.
	engine::Signal<double> value_changed;

	SliderOption() = default;
	// Moves the slider, updates `Value` and sends value_changed once.
	void set_value(double value);
	double get_value() const;
	// "35%" for 0.35.
	static std::string percent_text(double value);

protected:
	void _ready();

private:
	void _on_Slider_value_changed(double value);
	void _update_label();
	engine::HSlider* _slider = nullptr; // child
	engine::Label* _value = nullptr;    // child
};

} // namespace game
