/*
 * Keeps a slider and its percentage text in step, whether the value comes from the player or from
 * code. Both paths end the same way: the label is refreshed, then value_changed carries the value
 * read back from the slider. Until _ready has found the slider, set_value does nothing and
 * get_value gives 0.
 */
#include "game/ui/menus/global/slider_option.h"

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/range.h"

#include <cmath>

namespace game {

std::string SliderOption::percent_text(double value) {
	// Rounding matters because 0.29 * 100.0 is 28.999999999999996 in a double; a plain cast would
	// show 28%.
	return std::to_string(static_cast<long long>(std::llround(value * 100.0))) + "%";
}

void SliderOption::_ready() {
	for (engine::Node* child : get_children()) {
		if (auto* slider = dynamic_cast<engine::HSlider*>(child)) {
			_slider = slider;
			break;
		}
	}
	_value = get_node<engine::Label>("Value");
	if (!_slider || !_value) {
		engine::log_warning("SliderOption: " + get_name() + " needs a horizontal slider and a Value label");
		return;
	}
	_slider->value_changed.connect(this, &SliderOption::_on_Slider_value_changed);
	_update_label();
}

double SliderOption::get_value() const { return _slider ? _slider->get_value() : 0.0; }

void SliderOption::set_value(double value) {
	if (!_slider) {
		return;
	}
	// Set silently, or _on_Slider_value_changed would run too and value_changed would go out
	// twice.
	_slider->set_value_no_signal(value);
	_update_label();
	value_changed.emit(_slider->get_value());
}

void SliderOption::_on_Slider_value_changed(double value) {
	(void)value;
	_update_label();
	value_changed.emit(_slider->get_value());
}

void SliderOption::_update_label() {
	if (_value && _slider) {
		_value->set_text(percent_text(_slider->get_value()));
	}
}

} // namespace game
