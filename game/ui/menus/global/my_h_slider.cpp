/*
 * Plays interface sounds for a slider: _ready connects its focus, value and input signals to
 * handlers that end in MyMenuButtonParent::play_ui_sound, with the volume and pitch spread of this
 * class.
 */
#include "game/ui/menus/global/my_h_slider.h"

#include "game/ui/menus/global/my_menu_button_parent.h"

#include "engine/core/input_event.h"

namespace game {

MyHSlider::MyHSlider() { focus_mode = FocusMode::ALL; }

void MyHSlider::_ready() {
	focus_entered.connect(this, &MyHSlider::on_focus_entered);
	value_changed.connect(this, &MyHSlider::on_value_changed);
	gui_input.connect(this, &MyHSlider::_on_gui_input);
}

void MyHSlider::_on_gui_input(engine::InputEvent* event) {
	// Other events fail the cast and a release has pressed false, so one click calls on_pressed
	// once.
	if (const auto* click = dynamic_cast<const engine::InputEventMouseButton*>(event); click && click->pressed) {
		on_pressed();
	}
}

void MyHSlider::on_focus_entered() {
	MyMenuButtonParent::play_ui_sound(*this, focus_entered_sound, SOUND_VOLUME_DB, PITCH_VARIATION);
}

void MyHSlider::on_pressed() {
	MyMenuButtonParent::play_ui_sound(*this, value_change_sound, SOUND_VOLUME_DB, PITCH_VARIATION);
}

void MyHSlider::on_value_changed(double value) {
	(void)value;
	MyMenuButtonParent::play_ui_sound(*this, value_change_sound, SOUND_VOLUME_DB, PITCH_VARIATION);
}

} // namespace game
