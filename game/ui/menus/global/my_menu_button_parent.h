#pragma once

#include "engine/ui/button.h"

#include <string>

namespace engine {
class Node;
class Timer;
} // namespace engine

namespace game {

// The menu button: plays its focus and press sounds and locks itself for
// PRESS_LOCK_TIME seconds after a press, so a double press counts once.
// The handlers are public so subclasses (the shop's price button) call them
// from their own notifications; MyMenuButton connects them itself. The lock
// keeps running while the tree is paused.
class MyMenuButtonParent : public engine::Button {
	ENGINE_NODE(MyMenuButtonParent, engine::Button)
public:
	static constexpr double PRESS_LOCK_TIME = 0.05;
	static constexpr std::string_view DEFAULT_FOCUS_SOUND = "sounds/ui_focus.wav";
	static constexpr std::string_view DEFAULT_PRESS_SOUND = "sounds/ui_click.wav";

	// Content paths of the sounds; empty plays nothing.
	std::string focus_entered_sound{DEFAULT_FOCUS_SOUND};
	std::string pressed_sound{DEFAULT_PRESS_SOUND};
	// Both sounds play at a pitch of 1 +- this.
	double pitch_variation = 0.2;
	// The pointer entering the button gives it the focus.
	bool grab_focus_with_mouse = true;
	// An inactive button plays no sounds and takes no pointer focus.
	bool active = true;

	MyMenuButtonParent();

	void on_focus_entered();
	void on_mouse_entered();
	// Starts the press lock (disabled until it ends) and plays the press sound.
	void on_pressed();
	// Disabled, unfocusable, inactive; a running lock no longer enables it.
	void disable();
	void activate();
	bool is_press_locked() const { return _press_locked; }

	// Plays a content sound through the interface's sound pool, quietly
	// doing nothing without an audio server or a path.
	static void play_ui_sound(const engine::Node& from, const std::string& path, double volume_db, double pitch_variation);

private:
	void _on_PressLockTimer_timeout();
	engine::Timer* _press_lock_timer = nullptr; // own child
	bool _press_locked = false;
};

} // namespace game
