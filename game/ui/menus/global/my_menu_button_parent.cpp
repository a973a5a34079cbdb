/*
 * Turns button events into sounds and a short lock: on_pressed disables the button and starts a
 * one-shot timer, whose timeout enables it again if the lock still holds. disable() clears the
 * lock flag, so a timeout still to come changes nothing. The constructor connects only the timer,
 * so a subclass has to connect the handlers to its signals.
 */
#include "game/ui/menus/global/my_menu_button_parent.h"

#include "game/singletons/sound_manager.h"

#include "engine/core/audio_server.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"

namespace game {

MyMenuButtonParent::MyMenuButtonParent() {
	focus_mode = FocusMode::ALL;
	_press_lock_timer = &add_child(std::make_unique<engine::Timer>());
	_press_lock_timer->set_name("PressLockTimer");
	_press_lock_timer->set_one_shot(true);
	_press_lock_timer->set_wait_time(PRESS_LOCK_TIME);
	_press_lock_timer->set_process_mode(engine::ProcessMode::ALWAYS);
	_press_lock_timer->timeout.connect(this, &MyMenuButtonParent::_on_PressLockTimer_timeout);
}

void MyMenuButtonParent::play_ui_sound(
		const engine::Node& from, const std::string& path, double volume_db, double pitch_variation) {
	// Checked first, because the audio server is reached through the node's tree.
	if (path.empty() || !from.is_inside_tree()) {
		return;
	}
	engine::AudioServer* audio = from.get_tree()->get_server<engine::AudioServer>();
	std::shared_ptr<engine::Sound> sound = audio ? audio->load_sound(path) : nullptr;
	SoundManager::get().play(std::move(sound), volume_db, pitch_variation);
}

void MyMenuButtonParent::on_focus_entered() {
	if (active) {
		play_ui_sound(*this, focus_entered_sound, 0.0, pitch_variation);
	}
}

void MyMenuButtonParent::on_mouse_entered() {
	if (!active) {
		return;
	}
	if (grab_focus_with_mouse) {
		// A control with focus mode NONE can't take the focus, so the mode is raised before
		// grab_focus.
		if (focus_mode == FocusMode::NONE) {
			set_focus_mode(FocusMode::ALL);
		}
		grab_focus();
	}
	play_ui_sound(*this, focus_entered_sound, 0.0, pitch_variation);
}

void MyMenuButtonParent::on_pressed() {
	// A button that is hidden by the time this runs neither locks nor sounds.
	if (!active || !is_visible_in_tree()) {
		return;
	}
	set_disabled(true);
	_press_locked = true;
	_press_lock_timer->start();
	play_ui_sound(*this, pressed_sound, 0.0, pitch_variation);
}

void MyMenuButtonParent::_on_PressLockTimer_timeout() {
	if (_press_locked) {
		_press_locked = false;
		set_disabled(false);
	}
}

void MyMenuButtonParent::disable() {
	set_disabled(true);
	set_focus_mode(FocusMode::NONE);
	active = false;
	_press_locked = false;
}

void MyMenuButtonParent::activate() {
	set_disabled(false);
	set_focus_mode(FocusMode::ALL);
	active = true;
}

} // namespace game
