#pragma once

#include "game/global/fixed_timer.h"

#include "engine/core/input_map.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioServer;
class Input;
class InputEvent;
class InputEventKey;
} // namespace engine

namespace game {

// The input devices, as the game sees them. A global service owned by
// Services (`InputService::get()`).
//
// It prepares the action table so that every player can be read on a device
// of their own: each action A of the project's table gets one copy per
// remapped device number r, named "A_r" (see CoopService for the numbers):
// copies 0 to 7 always, 8 to 11 (the debug keyboard blocks) with the debug
// flag coop_multiple_keyboard_inputs. Copy 0 answers to the keyboard and
// gamepad 0 (single-player), copies 1 to 5 to gamepads 1 to 5, copy 6 to
// gamepad 0 and copy 7 to the keyboard alone, so a co-op player on the
// keyboard and one on gamepad 0 never drive each other's actions.
//
// It also tells whether the single player last used a gamepad, shows and
// hides the mouse pointer, repeats held gamepad directions as menu moves,
// and reports window focus changes. Nothing here stops while the game is
// paused.
//
// Wiring: `attach_input` once the engine's Input holds the project's table
// (the copies are built then), `attach_audio` for the focus mute, an
// InputServiceNode under the root for events and frames, and the window's
// focus news to the `on_window_*` calls.
class InputService {
public:
	static constexpr int MAX_DEVICE_COUNT = 8;      // engine gamepads 0 to 7 are watched for repeats
	static constexpr double REPEAT_DELAY = 0.3;     // first repeat of a held direction
	static constexpr double REPEAT_INTERVAL = 0.09; // then every this
	static constexpr float STICK_DEAD_ZONE = 0.5f;  // a stick pushed at least this far is held
	static constexpr float KEY_DEAD_ZONE = 0.5f;    // of actions first made by add_key_action

	engine::Signal<> game_lost_focus;
	engine::Signal<> game_regained_focus;

	static InputService& get();

	InputService();
	~InputService();
	InputService(const InputService&) = delete;
	InputService& operator=(const InputService&) = delete;

	// Our own project action table: the menu actions ("ui_accept",
	// "ui_cancel", "ui_select", "ui_info", "ui_pause", "ui_up"...,
	// "ui_focus_next"), movement ("move_left"...), the right stick
	// ("rjoy_left"...) and the shoulder buttons ("ltrigger", "rtrigger").
	static engine::InputMap default_action_table();

	// Takes `input`'s action table, which must be the project's own without
	// copies, as the table to go back to; builds the copies, applies the
	// setting movement_with_gamepad and listens to gamepad connections (for
	// itself and CoopService). Null detaches; the input may die attached.
	void attach_input(engine::Input* input);
	engine::Input* input() const;
	// Where the focus mute sets the "Master" volume; null before the server dies.
	void attach_audio(engine::AudioServer* server) { _audio = server; }

	// Builds the per-device copies of every action of the project's table.
	void copy_device_actions();
	// Adds `event` to the copy of `action` for `remapped_device`, making the
	// copy with `dead_zone` if it does not exist yet (an existing one keeps its
	// own).
	void add_action(std::string_view action, int remapped_device, float dead_zone, const engine::InputEvent& event);
	// Adds a copy of `key` (key code and physical key code) on `engine_device`
	// through add_action with KEY_DEAD_ZONE.
	void add_key_action(
			std::string_view action, int remapped_device, int engine_device, const engine::InputEventKey& key);
	// Off: gamepad bindings leave every copy 0 (solo play no longer moves by
	// gamepad); the base actions keep theirs. On: the project's table comes
	// back whole and the copies are built again.
	void gamepad_movement_toggled(bool activated);

	// Assigning hides (true) or shows (false) the pointer at once.
	bool hide_mouse() const { return _hide_mouse; }
	void set_hide_mouse(bool hide);
	// The single player's last input was a gamepad (mouse input leaves it be).
	bool using_gamepad() const { return _using_gamepad; }
	// Set by the bug-report overlay while it is open: input then only shows the
	// pointer.
	bool bug_report_open = false;

	// Every input event.
	void input(const engine::InputEvent& event);
	// Once a frame: the menu repeat of held gamepad directions.
	void update(double delta);
	// Window news.
	void on_window_focus_lost();
	void on_window_focus_gained();
	void on_back_requested();
	// A gamepad came or went.
	void on_joy_connection_changed(int engine_device, bool connected);

	// For tests and the debug overlay: gamepads with a running repeat timer.
	std::size_t dpad_repeat_count() const { return _dpad_timers.size(); }
	std::size_t stick_repeat_count() const { return _stick_timers.size(); }

private:
	void _copy_action(const std::string& action);
	void _add_debug_keyboard_blocks();
	void _set_mouse_visible(bool visible);
	bool _dpad_held(int joypad, std::string_view direction = {}) const;
	bool _stick_held(int joypad) const;
	void _step_repeats(std::map<int, FixedTimer>& timers, bool stick, double delta);
	void _emit_moves(int joypad, bool stick);
	void _emit_move(int joypad, std::string_view action);

	engine::ObjectRef _input; // an engine::Input
	engine::ConnectionId _joy_connection = 0;
	engine::AudioServer* _audio = nullptr; // not owned
	engine::InputMap _project_actions;
	std::vector<std::string> _base_actions; // the project's actions, in table order
	bool _hide_mouse = true;
	bool _using_gamepad = false;
	std::map<int, FixedTimer> _dpad_timers; // engine gamepad -> repeat timer
	std::map<int, FixedTimer> _stick_timers;
};

// Hands the input, co-op, cursor and focus relay services their events and
// frames, paused or not. The app adds one under the root before the first
// scene, like any program-wide node: it then sees every event that no
// screen's `_input` has marked handled.
class InputServiceNode final : public engine::Node {
	ENGINE_NODE(InputServiceNode, engine::Node)
public:
	InputServiceNode();

protected:
	void _input(engine::InputEvent& event);
	void _process(double delta);
};

} // namespace game
