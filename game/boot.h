#pragma once

#include "engine/ui/control.h"

namespace engine {
class Panel;
}

namespace game {

// The program's first scene: a splash shown until the progress store has
// started, then a black screen for one frame, the settings applied and the
// change to the title screen (`title_screen_scene` of MenuData).
//
// Made before the store's start-up runs, it listens to the store's
// `set_up_finished` and `recreate_savegame_finished`. It leaves the splash
// only once `ready_for_main_menu` is set: at the end of the set-up, unless a
// rebuild of the progress from Steam or Epic achievements is still under
// way, in which case when that rebuild has finished.
//
// The frames: nothing happens until the scene has been drawn once (the app
// draws after each frame's updates; a headless run counts the frame's end).
// Then one state a frame: BOOT_SPLASH waits for the store, HIDE_SCENE shows
// `BlackRect`, CHANGE_SCENE applies the settings and changes scene. The title
// screen is thus the current scene at the end of the fourth frame at the
// earliest.
class Boot final : public engine::Control {
	ENGINE_NODE(Boot, engine::Control)
public:
	enum class State { READY, BOOT_SPLASH, HIDE_SCENE, CHANGE_SCENE };

	static constexpr const char* BLACK_RECT_NAME = "BlackRect";

	Boot();

	State state() const { return _state; }
	bool ready_for_main_menu() const { return _ready_for_main_menu; }
	// The black rectangle over the whole screen, hidden until the scene changes.
	engine::Panel& black_rect() const { return *_black_rect; }
	// How often the operating system was asked for the program's run-time permissions.
	int permission_requests() const { return _permission_requests; }

protected:
	void _process(double delta);

private:
	void _on_set_up_finished();
	void _on_recreate_savegame_finished();
	// Desktop systems grant what the game needs when it is installed; the
	// request is counted and asks nothing more.
	void _request_permissions() { ++_permission_requests; }
	void _change_to_title_screen();

	State _state = State::READY;
	bool _ready_for_main_menu = false;
	bool _drawn = false;
	bool _frame_seen = false;
	bool _scene_change_asked = false;
	int _permission_requests = 0;
	engine::Panel* _black_rect = nullptr; // a child
};

} // namespace game
