/*
 * Builds the per-device copies of the input actions, turns held d-pads and sticks into repeated
 * menu moves, and tracks whether the player uses a gamepad. attach_input must run first: it
 * snapshots the untouched action table, from which the copies are made and later restored. Events
 * then reach input(), which settles mouse visibility and the current kind of device, while
 * update() steps the repeat timers each frame. Repeated moves go back into the engine as action
 * events, under the device's own action name when that device is assigned to a player.
 * InputServiceNode drives all this together with the co-op, focus and cursor services.
 */
#include "game/singletons/input_service.h"

#include "game/singletons/coop_service.h"
#include "game/singletons/cursor_manager.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/focus_emulator_signal.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"

#include "engine/core/audio_server.h"
#include "engine/core/input.h"
#include "engine/core/input_event.h"

#include <array>
#include <cmath>
#include <memory>

namespace game {

namespace {

using engine::JoyAxis;
using engine::JoyButton;

bool is_joypad_event(const engine::InputEvent& event) {
	return dynamic_cast<const engine::InputEventJoypadButton*>(&event) ||
			dynamic_cast<const engine::InputEventJoypadMotion*>(&event);
}

// The debug keyboard blocks: one row of keys (by their place on the
// keyboard) per debug device, in the order of DEBUG_COLUMNS.
constexpr std::array<std::string_view, 9> DEBUG_COLUMNS = {
		"up", "left", "down", "right", "accept", "pause", "cancel", "info", "select"};
// The row gives the debug device and the column the action: row 1, column 4 is the Y key as
// "accept" of the second debug device. Both tables must keep the same column order.
constexpr std::array<std::array<int, 9>, CoopService::DEBUG_DEVICE_COUNT> DEBUG_KEYS = {{
		{engine::key::W, engine::key::A, engine::key::S, engine::key::D, engine::key::E, engine::key::Q, engine::key::Z,
				engine::key::X, engine::key::C},
		{engine::key::T, engine::key::F, engine::key::G, engine::key::H, engine::key::Y, engine::key::R, engine::key::V,
				engine::key::B, engine::key::N},
		{engine::key::I, engine::key::J, engine::key::K, engine::key::L, engine::key::O, engine::key::U, engine::key::M,
				engine::key::COMMA, engine::key::PERIOD},
		{engine::key::UP, engine::key::LEFT, engine::key::DOWN, engine::key::RIGHT, engine::key::PAGE_UP,
				engine::key::INSERT, engine::key::DELETE, engine::key::END, engine::key::PAGE_DOWN},
}};

struct DpadMove {
	JoyButton button;
	std::string_view action;
};
constexpr std::array<DpadMove, 4> DPAD_MOVES = {{
		{JoyButton::DPAD_UP, "ui_up"},
		{JoyButton::DPAD_DOWN, "ui_down"},
		{JoyButton::DPAD_LEFT, "ui_left"},
		{JoyButton::DPAD_RIGHT, "ui_right"},
}};

// With `physical` the key is matched by its place on the keyboard, so the letter block keeps its
// shape on other layouts; otherwise it is matched by its key code.
void add_key(engine::InputMap& map, std::string_view action, int keycode, bool physical = false) {
	engine::InputEventKey key;
	key.device = engine::InputEvent::ALL_DEVICES;
	key.pressed = true;
	(physical ? key.physical_keycode : key.keycode) = keycode;
	map.action_add_event(action, key);
}

void add_button(engine::InputMap& map, std::string_view action, JoyButton button) {
	map.action_add_event(action, *engine::InputEventJoypadButton::make(button, true, engine::InputEvent::ALL_DEVICES));
}

void add_axis(engine::InputMap& map, std::string_view action, JoyAxis axis, float direction) {
	map.action_add_event(
			action, *engine::InputEventJoypadMotion::make(axis, direction, engine::InputEvent::ALL_DEVICES));
}

} // namespace

InputService& InputService::get() { return Services::get().input_service(); }

InputService::InputService() = default;

// The connection made in attach_input captures this object, so it has to be cut before the object
// goes.
InputService::~InputService() { attach_input(nullptr); }

// One local table of directions feeds the menu, movement and right stick actions, so the three
// sets cannot drift apart. Negative y is up and negative x is left, as the signs in that table
// show.
engine::InputMap InputService::default_action_table() {
	engine::InputMap map;
	map.add_action("ui_accept");
	add_key(map, "ui_accept", engine::key::ENTER);
	add_key(map, "ui_accept", engine::key::KP_ENTER);
	add_key(map, "ui_accept", engine::key::SPACE);
	add_button(map, "ui_accept", JoyButton::A);

	map.add_action("ui_cancel");
	add_key(map, "ui_cancel", engine::key::ESCAPE);
	add_key(map, "ui_cancel", engine::key::BACKSPACE);
	add_button(map, "ui_cancel", JoyButton::B);

	map.add_action("ui_select");
	add_key(map, "ui_select", engine::key::E, true);
	add_button(map, "ui_select", JoyButton::X);

	map.add_action("ui_info");
	add_key(map, "ui_info", engine::key::Q, true);
	add_button(map, "ui_info", JoyButton::Y);

	map.add_action("ui_pause");
	// Escape is bound to ui_cancel as well, so one press matches both actions.
	add_key(map, "ui_pause", engine::key::ESCAPE);
	add_key(map, "ui_pause", engine::key::P, true);
	add_button(map, "ui_pause", JoyButton::START);

	// Menu moves: arrows, WASD and the d-pad. The left stick is not bound
	// here: InputService turns a pushed stick into repeated moves.
	struct Direction {
		std::string_view name;
		int arrow;
		int letter;
		JoyButton dpad;
		JoyAxis axis;
		float sign;
	};
	const std::array<Direction, 4> directions = {{
			{"up", engine::key::UP, engine::key::W, JoyButton::DPAD_UP, JoyAxis::LEFT_Y, -1.0f},
			{"down", engine::key::DOWN, engine::key::S, JoyButton::DPAD_DOWN, JoyAxis::LEFT_Y, 1.0f},
			{"left", engine::key::LEFT, engine::key::A, JoyButton::DPAD_LEFT, JoyAxis::LEFT_X, -1.0f},
			{"right", engine::key::RIGHT, engine::key::D, JoyButton::DPAD_RIGHT, JoyAxis::LEFT_X, 1.0f},
	}};
	for (const Direction& direction : directions) {
		std::string ui = "ui_" + std::string(direction.name);
		map.add_action(ui);
		add_key(map, ui, direction.arrow);
		add_key(map, ui, direction.letter, true);
		add_button(map, ui, direction.dpad);
	}
	map.add_action("ui_focus_next");
	add_key(map, "ui_focus_next", engine::key::TAB);

	for (const Direction& direction : directions) {
		std::string move = "move_" + std::string(direction.name);
		// Movement starts at a dead zone of 0.2, given here because these actions also listen to a
		// stick axis.
		map.add_action(move, 0.2f);
		add_key(map, move, direction.letter, true);
		add_key(map, move, direction.arrow);
		add_axis(map, move, direction.axis, direction.sign);
		add_button(map, move, direction.dpad);
	}
	for (const Direction& direction : directions) {
		std::string rjoy = "rjoy_" + std::string(direction.name);
		map.add_action(rjoy, 0.2f);
		// The right stick reuses the left stick's entries: the axis is swapped for its counterpart
		// and the sign stays, so "up" becomes RIGHT_Y with -1.
		add_axis(map, rjoy, direction.axis == JoyAxis::LEFT_X ? JoyAxis::RIGHT_X : JoyAxis::RIGHT_Y, direction.sign);
	}

	map.add_action("ltrigger");
	add_button(map, "ltrigger", JoyButton::LEFT_SHOULDER);
	add_axis(map, "ltrigger", JoyAxis::TRIGGER_LEFT, 1.0f);
	map.add_action("rtrigger");
	add_button(map, "rtrigger", JoyButton::RIGHT_SHOULDER);
	add_axis(map, "rtrigger", JoyAxis::TRIGGER_RIGHT, 1.0f);
	return map;
}

// Replaces the input this service listens to; null only detaches. The old connection is cut and
// the timers are dropped first, since they describe pads held on the old input.
void InputService::attach_input(engine::Input* input) {
	if (engine::Input* old = this->input()) {
		old->joy_connection_changed.disconnect(_joy_connection);
	}
	_joy_connection = 0;
	_input = engine::ObjectRef(input);
	_dpad_timers.clear();
	_stick_timers.clear();
	if (!input) {
		return;
	}
	// Both snapshots must be taken before copy_device_actions adds to the table. Otherwise the
	// copies would count as base actions and be copied again on the next pass.
	_project_actions = input->map();
	_base_actions = _project_actions.get_actions();
	// On a change of connection this service reacts first, then the co-op service.
	_joy_connection = input->joy_connection_changed.connect([this](int device, bool connected) {
		on_joy_connection_changed(device, connected);
		CoopService::get().on_joy_connection_changed(device, connected);
	});
	copy_device_actions();
	// Applies the stored setting: when it is off, the gamepad bindings just copied for device 0
	// are erased again.
	gamepad_movement_toggled(Services::get().settings().movement_with_gamepad);
}

// Goes through the handle, so the result is null once the input is gone, and the methods that use
// it test for that.
engine::Input* InputService::input() const { return static_cast<engine::Input*>(_input.get()); }

void InputService::copy_device_actions() {
	if (!input()) {
		return;
	}
	for (const std::string& action : _base_actions) {
		_copy_action(action);
	}
	// Runs after the copying loop, so the extra keys do not end up in the ordinary copies made
	// from the shared actions.
	if (DebugService::get().flags.coop_multiple_keyboard_inputs) {
		_add_debug_keyboard_blocks();
	}
}

// Gives each remapped device number its own version of one action, so a press can be told apart by
// player. Gamepad bindings go to the copies that stand for pads, key bindings only to the two
// copies that can receive keys.
void InputService::_copy_action(const std::string& action) {
	engine::InputMap& map = input()->map();
	if (!map.has_action(action)) {
		return;
	}
	const float dead_zone = map.action_get_deadzone(action);
	const std::vector<engine::InputMap::Binding> events = map.action_get_events(action); // copied: the table grows
	for (int remapped = 0; remapped < CoopService::REMAP_END; ++remapped) {
		// Every copy exists with the action's own dead zone, whatever its first
		// binding.
		map.add_action(engine::InputMap::device_action_name(action, remapped), dead_zone);
		for (const engine::InputMap::Binding& binding : events) {
			if (is_joypad_event(*binding)) {
				// The keyboard's number takes no gamepad at all.
				if (remapped == CoopService::KEYBOARD_REMAPPED_DEVICE_ID) {
					continue;
				}
				// The binding belongs to the shared action, so the device number is changed on a
				// duplicate.
				std::unique_ptr<engine::InputEvent> copy = binding->duplicate();
				// The copy listens to the engine's joypad number, which is translated from the
				// remapped one.
				copy->device = CoopService::engine_joypad(remapped);
				add_action(action, remapped, dead_zone, *copy);
			} else if (const auto* key = dynamic_cast<const engine::InputEventKey*>(binding.get())) {
				// Keys come on engine device 0: only copies 0 and 7 can hear them.
				if (remapped == 0 || remapped == CoopService::KEYBOARD_REMAPPED_DEVICE_ID) {
					add_key_action(action, remapped, 0, *key);
				}
			}
		}
	}
}

void InputService::_add_debug_keyboard_blocks() {
	engine::InputMap& map = input()->map();
	for (int row = 0; row < CoopService::DEBUG_DEVICE_COUNT; ++row) {
		const int remapped = CoopService::FIRST_DEBUG_DEVICE_ID + row;
		for (std::size_t column = 0; column < DEBUG_COLUMNS.size(); ++column) {
			for (std::string_view prefix : {"ui", "move"}) {
				std::string action = std::string(prefix) + "_" + std::string(DEBUG_COLUMNS[column]);
				// Not each pairing exists: the default table has "move_up" but no "move_accept",
				// and such names are passed over.
				if (!map.has_action(action)) {
					continue;
				}
				engine::InputEventKey key;
				key.device = 0;
				key.pressed = true;
				key.physical_keycode = DEBUG_KEYS[static_cast<std::size_t>(row)][column];
				// The key is bound twice: to the shared action, so general handlers hear it, and
				// below to the copy of this row's device.
				map.action_add_event(action, key);
				add_key_action(action, remapped, 0, key);
			}
		}
	}
}

void InputService::add_action(
		std::string_view action, int remapped_device, float dead_zone, const engine::InputEvent& event) {
	engine::Input* in = input();
	if (!in) {
		return;
	}
	std::string name = engine::InputMap::device_action_name(action, remapped_device);
	in->map().add_action(name, dead_zone); // keeps an existing copy's dead zone
	in->map().action_add_event(name, event);
}

void InputService::add_key_action(
		std::string_view action, int remapped_device, int engine_device, const engine::InputEventKey& key) {
	// A fresh event takes over only the two key codes; any other state of the original binding is
	// left behind.
	engine::InputEventKey copy;
	copy.keycode = key.keycode;
	copy.physical_keycode = key.physical_keycode;
	copy.pressed = true;
	copy.device = engine_device;
	// This dead zone counts only when the call creates the copy.
	add_action(action, remapped_device, KEY_DEAD_ZONE, copy);
}

// Switching off removes the gamepad bindings from the copies of device 0 and leaves the shared
// actions and the other devices alone. Switching on cannot restore single bindings, so it rebuilds
// the whole table from the snapshot; bindings added to the table since attach_input are lost then.
void InputService::gamepad_movement_toggled(bool activated) {
	engine::Input* in = input();
	if (!in) {
		return;
	}
	if (activated) {
		// Restoring before copying keeps repeated toggles from piling up bindings on the shared
		// actions.
		in->map() = _project_actions;
		copy_device_actions();
		return;
	}
	for (const std::string& action : _base_actions) {
		in->map().action_erase_events_if(engine::InputMap::device_action_name(action, 0),
				[](const engine::InputEvent& binding) { return is_joypad_event(binding); });
	}
}

void InputService::set_hide_mouse(bool hide) {
	_hide_mouse = hide;
	_set_mouse_visible(!hide);
}

void InputService::_set_mouse_visible(bool visible) {
	if (engine::Input* in = input()) {
		in->set_mouse_visible(visible);
	}
}

// The cases are tried in order: an open bug report shows the mouse, a co-op run with several
// players hides it, and only then does the event itself decide. The first two return early, so the
// gamepad flag keeps its last value meanwhile.
void InputService::input(const engine::InputEvent& event) {
	if (bug_report_open) {
		_set_mouse_visible(true);
		return;
	}
	const RunData& run = RunData::get();
	if (run.is_coop_run && run.get_player_count() > 1) {
		_set_mouse_visible(false);
		return;
	}
	// A button event counts as gamepad use at once, but an axis event only when Utils accepts it
	// as valid motion.
	const bool gamepad =
			dynamic_cast<const engine::InputEventJoypadButton*>(&event) || Utils::is_valid_joypad_motion_event(event);
	const bool keyboard = dynamic_cast<const engine::InputEventKey*>(&event) != nullptr;
	if (_hide_mouse && (gamepad || keyboard)) {
		// Keys and pads hide the mouse only if hiding is switched on; mouse motion below shows it
		// in either case.
		_set_mouse_visible(false);
	} else if (dynamic_cast<const engine::InputEventMouseMotion*>(&event)) {
		_set_mouse_visible(true);
	}
	// Mouse events match neither branch and leave the flag as it was.
	if (gamepad) {
		_using_gamepad = true;
	} else if (keyboard) {
		_using_gamepad = false;
	}
}

void InputService::on_window_focus_lost() {
	if (Services::get().settings().mute_on_focus_lost && _audio) {
		_audio->set_bus_volume_db(engine::AudioServer::MASTER, engine::AudioServer::SILENT_DB);
	}
	game_lost_focus.emit();
}

void InputService::on_window_focus_gained() {
	if (_audio) {
		// Done whether or not the game was muted: the volume comes from the settings, so it
		// returns even if the mute option was switched off in the meantime.
		_audio->set_bus_volume_db(engine::AudioServer::MASTER,
				engine::AudioServer::linear_to_db(Services::get().settings().volume.master));
	}
	game_regained_focus.emit();
}

// A back request raises the same signal as a lost focus, but does not touch the sound.
void InputService::on_back_requested() { game_lost_focus.emit(); }

void InputService::on_joy_connection_changed(int engine_device, bool connected) {
	(void)engine_device;
	// Losing a pad counts as losing the focus, whichever pad it was; a new connection raises
	// nothing here.
	if (!connected) {
		game_lost_focus.emit();
	}
}

bool InputService::_dpad_held(int joypad, std::string_view direction) const {
	const engine::Input* in = input();
	if (!in) {
		return false;
	}
	for (const DpadMove& move : DPAD_MOVES) {
		// An empty direction matches any of the four buttons.
		if ((direction.empty() || direction == move.action) && in->is_joy_button_pressed(joypad, move.button)) {
			return true;
		}
	}
	return false;
}

bool InputService::_stick_held(int joypad) const {
	const engine::Input* in = input();
	// Either axis past the dead zone is enough, in either direction; without an input nothing is
	// held.
	return in &&
			(std::abs(in->get_joy_axis(joypad, JoyAxis::LEFT_X)) > STICK_DEAD_ZONE ||
					std::abs(in->get_joy_axis(joypad, JoyAxis::LEFT_Y)) > STICK_DEAD_ZONE);
}

void InputService::update(double delta) {
	if (!input()) {
		return;
	}
	// Released pads lose their timers before the stepping, so no late repeat fires and the next
	// press starts with the full delay again.
	std::erase_if(_dpad_timers, [this](const auto& entry) { return !_dpad_held(entry.first); });
	std::erase_if(_stick_timers, [this](const auto& entry) { return !_stick_held(entry.first); });
	_step_repeats(_dpad_timers, false, delta);
	_step_repeats(_stick_timers, true, delta);
}

// Runs in two passes: timers already running are advanced and may emit, then pads newly held get a
// timer. A new timer is thus not charged with the time of the frame in which it was made. The
// first wait is REPEAT_DELAY and the later ones are REPEAT_INTERVAL.
void InputService::_step_repeats(std::map<int, FixedTimer>& timers, bool stick, double delta) {
	for (auto it = timers.begin(); it != timers.end();) {
		FixedTimer& timer = it->second;
		timer.try_advance(delta);
		if (!timer.completed()) {
			// Each timer is looked at once per call, so even a very long frame gives at most one
			// repeat per pad.
			++it;
			continue;
		}
		const int joypad = it->first;
		_emit_moves(joypad, stick);
		if (stick ? _stick_held(joypad) : _dpad_held(joypad)) {
			timer.set_wait_time(REPEAT_INTERVAL);
			timer.start();
			++it;
		} else {
			// Erasing through the iterator hands back the next entry, which keeps the loop valid.
			it = timers.erase(it);
		}
	}
	for (int joypad = 0; joypad < MAX_DEVICE_COUNT; ++joypad) {
		if (timers.contains(joypad) || !(stick ? _stick_held(joypad) : _dpad_held(joypad))) {
			continue;
		}
		FixedTimer timer(REPEAT_DELAY);
		timer.start();
		timers.emplace(joypad, timer);
		// A stick raises no menu move of its own, since the default table does not bind it to the
		// ui_ actions, so its first move is sent here at once.
		if (stick) {
			_emit_moves(joypad,
					true); // the first press of a d-pad button is a move already
		}
	}
}

// A d-pad held diagonally sends a move for each pressed direction. A stick sends one at most, and
// sideways wins: pushed past the dead zone to the right and down, it gives only "ui_right".
void InputService::_emit_moves(int joypad, bool stick) {
	if (!stick) {
		for (const DpadMove& move : DPAD_MOVES) {
			if (_dpad_held(joypad, move.action)) {
				_emit_move(joypad, move.action);
			}
		}
		return;
	}
	const engine::Input* in = input();
	const float x = in->get_joy_axis(joypad, JoyAxis::LEFT_X);
	const float y = in->get_joy_axis(joypad, JoyAxis::LEFT_Y);
	if (std::abs(x) > STICK_DEAD_ZONE) {
		_emit_move(joypad, x > 0.0f ? "ui_right" : "ui_left");
	} else if (std::abs(y) > STICK_DEAD_ZONE) {
		_emit_move(joypad, y > 0.0f ? "ui_down" : "ui_up");
	}
}

void InputService::_emit_move(int joypad, std::string_view action) {
	engine::Input* in = input();
	// The pad must still be held at this point, as one call of _emit_moves can send several moves
	// in a row.
	if (!in || !(_dpad_held(joypad) || _stick_held(joypad))) {
		return;
	}
	const int remapped = CoopService::remapped_joypad(joypad);
	std::string name(action);
	// Only a device assigned to a player uses its own copy of the action; an unmapped or
	// unassigned pad sends the plain name, as in an ordinary menu.
	if (remapped >= 0 && CoopService::get().is_device_assigned(remapped)) {
		name = engine::InputMap::device_action_name(action, remapped);
	}
	// A press and its release: the move is one step, and nothing stays held
	// that the pad itself does not hold.
	in->parse_input_event(engine::InputEventAction::make(name, true, joypad));
	in->parse_input_event(engine::InputEventAction::make(name, false, joypad));
}

InputServiceNode::InputServiceNode() {
	set_name("InputServices");
	// Keeps the node running while the tree is paused, so pause menus still get input and repeated
	// moves.
	set_process_mode(engine::ProcessMode::ALWAYS);
}

void InputServiceNode::_input(engine::InputEvent& event) {
	InputService::get().input(event);
	CoopService::get().input(event);
}

void InputServiceNode::_process(double delta) {
	// Comes first, so a player recorded by later steps of this frame stays known until the next
	// frame begins.
	FocusEmulatorSignal::get().update();
	InputService::get().update(delta);
	CoopService::get().update(delta);
	CursorManager::get().update();
}

} // namespace game
