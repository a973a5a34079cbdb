#pragma once

#include "engine/core/input_event.h"
#include "engine/core/input_map.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class SceneTree;

// What the input state asks of the device layer: the mouse pointer. The SDL
// layer implements it; without one (tests, headless) the state is kept and
// nothing is shown.
class InputBackend {
public:
	virtual ~InputBackend() = default;
	virtual void set_mouse_visible(bool visible) = 0;
	// `path` is an image file (PNG); empty: the system's arrow. False when it cannot be used.
	virtual bool set_custom_mouse_cursor(std::string_view path, Vector2 hotspot) = 0;
	// Moves the pointer to `position` (pixels of the window); nothing without a pointer.
	virtual void warp_mouse(Vector2 position) { (void)position; }
};

// The state of every input: the action table, which actions are held on
// which device and how strongly, keys, mouse buttons and position, gamepad
// buttons and axes, and the connected gamepads. The app owns one and
// installs it (`set_current`) so events can answer is_action*.
//
// Events reach it through `parse_input_event`, which queues them;
// `flush_buffered_events` then updates the state from each in turn and hands
// it to the tree. A synthetic InputEventAction fed this way changes its
// action on its own device only.
//
// Devices: every query takes a device number, ALL_DEVICES (the default)
// meaning "any device": held on some device, the strongest push of all.
//
// "Just pressed" and "just released" hold for the first fixed-rate tick and
// the first frame that begin after the event (so a press and release between
// two frames still counts as both); inside `_input` ask the event instead.
// `attach` lets the tree's tick and frame signals drive this.
class Input : public Object {
	ENGINE_OBJECT(Input, Object)
public:
	static constexpr int ALL_DEVICES = InputEvent::ALL_DEVICES;

	Signal<int, bool> joy_connection_changed; // device number, connected

	Input();
	~Input() override;

	// The input that events ask; null when none is installed.
	static Input* current();
	// Installs `input` (null uninstalls). An input uninstalls itself when destroyed.
	static void set_current(Input* input);

	InputMap& map() { return _map; }
	const InputMap& map() const { return _map; }
	void set_backend(InputBackend* backend) { _backend = backend; }

	// Queues an event; the state changes when it is flushed.
	void parse_input_event(std::unique_ptr<InputEvent> event);
	// Updates the state from each queued event, oldest first, and delivers it
	// to `tree` (when given). Events queued meanwhile wait for the next flush.
	void flush_buffered_events(SceneTree* tree = nullptr);
	std::size_t buffered_event_count() const { return _buffered.size(); }
	// Updates the state from one event and delivers it at once.
	void dispatch(InputEvent& event, SceneTree* tree = nullptr);

	void attach(SceneTree& tree);
	void begin_physics_tick();
	void begin_process_frame();

	// Actions. Unknown actions are never pressed.
	bool is_action_pressed(std::string_view action, int device = ALL_DEVICES) const;
	bool is_action_just_pressed(std::string_view action, int device = ALL_DEVICES) const;
	bool is_action_just_released(std::string_view action, int device = ALL_DEVICES) const;
	// 0..1 after the action's dead zone; raw: before it.
	float get_action_strength(std::string_view action, int device = ALL_DEVICES) const;
	float get_action_raw_strength(std::string_view action, int device = ALL_DEVICES) const;
	// Strength of `positive` minus that of `negative`.
	float get_axis(std::string_view negative, std::string_view positive, int device = ALL_DEVICES) const;
	// A direction of length at most 1 from four actions; `dead_zone` < 0 takes
	// the average of the four actions' own.
	Vector2 get_vector(std::string_view negative_x, std::string_view positive_x, std::string_view negative_y,
			std::string_view positive_y, int device = ALL_DEVICES, float dead_zone = -1.0f) const;
	// Presses or releases an action directly, without an event.
	void action_press(std::string_view action, float strength = 1.0f, int device = 0);
	void action_release(std::string_view action, int device = 0);
	// Lets go of everything held (the window lost focus): actions, keys, buttons.
	void release_pressed_events();

	// Raw devices.
	bool is_key_pressed(int keycode) const { return _keys.contains(keycode); }
	bool is_physical_key_pressed(int physical_keycode) const { return _physical_keys.contains(physical_keycode); }
	bool is_mouse_button_pressed(MouseButton button) const { return _mouse_buttons.contains(button); }
	Vector2 get_mouse_position() const { return _mouse_position; }
	bool is_joy_button_pressed(int device, JoyButton button) const;
	float get_joy_axis(int device, JoyAxis axis) const;

	// Gamepads, by device number. The device layer reports connections;
	// a disconnection lets go of everything that gamepad held.
	void update_joy_connection(int device, bool connected, std::string_view name = {});
	std::vector<int> get_connected_joypads() const;
	bool is_joy_known(int device) const {
		auto it = _joypads.find(device);
		return it != _joypads.end() && it->second.connected;
	}
	// "" for a device that is not connected.
	std::string get_joy_name(int device) const;

	// The mouse pointer (shown at start).
	void set_mouse_visible(bool visible);
	bool is_mouse_visible() const { return _mouse_visible; }
	// False when the device layer cannot use the image; the previous pointer stays.
	bool set_custom_mouse_cursor(std::string_view path, Vector2 hotspot = {});
	const std::string& custom_mouse_cursor() const { return _cursor_path; }
	// Moves the pointer (window pixels); the position reads it at once.
	void warp_mouse(Vector2 position);

private:
	struct State {
		bool pressed = false;
		float strength = 0.0f;
		float raw_strength = 0.0f;
		std::uint64_t pressed_tick = 0, pressed_frame = 0;
		std::uint64_t released_tick = 0, released_frame = 0;
	};
	struct Source {
		InputMap::Binding binding; // null: action events and action_press
		bool pressed = false;
		float strength = 0.0f;
		float raw_strength = 0.0f;
	};
	struct DeviceState {
		State state;
		std::vector<Source> sources;
	};
	struct ActionStates {
		State any;
		std::map<int, DeviceState> devices;
	};
	struct Joypad {
		std::string name;
		bool connected = false; // false: only seen in events (made-up ones in tests)
		std::set<JoyButton> buttons;
		std::map<JoyAxis, float> axes;
	};

	void _update_raw(const InputEvent& event);
	void _update_actions(const InputEvent& event);
	void _set_source(std::string_view action, int device, const InputMap::Binding& binding, bool pressed,
			float strength, float raw_strength);
	void _refresh(std::string_view action, ActionStates& states, DeviceState& device_state);
	void _set_pressed(State& state, bool pressed);
	const State* _state(std::string_view action, int device) const;
	void _release_device(int device);

	InputMap _map;
	InputBackend* _backend = nullptr;
	std::vector<std::unique_ptr<InputEvent>> _buffered;
	std::unordered_map<std::string, ActionStates, detail::StringHash, std::equal_to<>> _actions;
	std::set<int> _keys;
	std::set<int> _physical_keys;
	std::set<MouseButton> _mouse_buttons;
	Vector2 _mouse_position;
	std::map<int, Joypad> _joypads;
	std::uint64_t _tick = 1;
	std::uint64_t _frame = 1;
	bool _in_physics = false;
	bool _mouse_visible = true;
	std::string _cursor_path;
};

} // namespace engine
