/*
 * Turns a stream of input events into state that can be asked at other times. Each event updates
 * the raw key, mouse and gamepad state first, then the actions it matches, and only then goes to
 * the tree, so handlers there find their event already applied. What holds an action is kept as a
 * list of sources, which combine into a state per device, and those into one state for all
 * devices. Tick and frame counters decide how long a press or release counts as just made.
 */
#include "engine/core/input.h"

#include "engine/core/scene_tree.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Input* g_current = nullptr;
} // namespace

Input::Input() = default;

// Clears the global pointer only when it names this input, so destroying a second input leaves the
// installed one in place.
Input::~Input() {
	if (g_current == this) {
		g_current = nullptr;
	}
}

Input* Input::current() { return g_current; }

void Input::set_current(Input* input) { g_current = input; }

void Input::parse_input_event(std::unique_ptr<InputEvent> event) {
	if (event) {
		_buffered.push_back(std::move(event));
	}
}

void Input::flush_buffered_events(SceneTree* tree) {
	std::vector<std::unique_ptr<InputEvent>> batch;
	// The swap empties the queue before the first dispatch, so an event queued by a handler goes
	// into the new vector and cannot disturb the loop over this batch.
	batch.swap(_buffered);
	for (auto& event : batch) {
		dispatch(*event, tree);
	}
}

void Input::dispatch(InputEvent& event, SceneTree* tree) {
	_update_raw(event);
	_update_actions(event);
	if (tree) {
		tree->input_event(event);
	}
}

void Input::attach(SceneTree& tree) {
	tree.physics_frame.connect(this, [this] { begin_physics_tick(); });
	tree.process_frame_started.connect(this, [this] { begin_process_frame(); });
}

// From here until the next begin_process_frame, the just-pressed and just-released queries compare
// ticks; after that they compare frames.
void Input::begin_physics_tick() {
	++_tick;
	_in_physics = true;
}

void Input::begin_process_frame() {
	++_frame;
	_in_physics = false;
}

void Input::_update_raw(const InputEvent& event) {
	if (const auto* key_event = dynamic_cast<const InputEventKey*>(&event)) {
		if (key_event->pressed) {
			_keys.insert(key_event->keycode);
			_physical_keys.insert(key_event->physical_keycode);
		} else {
			_keys.erase(key_event->keycode);
			_physical_keys.erase(key_event->physical_keycode);
		}
	} else if (const auto* button = dynamic_cast<const InputEventMouseButton*>(&event)) {
		_mouse_position = button->position;
		if (button->pressed) {
			_mouse_buttons.insert(button->button_index);
		} else {
			_mouse_buttons.erase(button->button_index);
		}
	} else if (const auto* motion = dynamic_cast<const InputEventMouseMotion*>(&event)) {
		_mouse_position = motion->position;
	} else if (const auto* joy_button = dynamic_cast<const InputEventJoypadButton*>(&event)) {
		// An event from an unknown device creates its entry here with connected still false, so
		// its buttons can be read but it is not listed as a connected gamepad.
		Joypad& pad = _joypads[event.device];
		if (joy_button->pressed) {
			pad.buttons.insert(joy_button->button_index);
		} else {
			pad.buttons.erase(joy_button->button_index);
		}
	} else if (const auto* joy_motion = dynamic_cast<const InputEventJoypadMotion*>(&event)) {
		_joypads[event.device].axes[joy_motion->axis] = joy_motion->axis_value;
	}
}

void Input::_update_actions(const InputEvent& event) {
	// A repeat is no new press, so it leaves the actions alone. The raw sets have already taken
	// it, which changes nothing for a key they hold.
	if (event.is_echo()) {
		return;
	}
	// An action event names its action itself and needs no lookup in the map. Its null binding is
	// the same source that action_press and action_release use, so on one device either way of
	// releasing ends a press made the other way.
	if (const auto* action_event = dynamic_cast<const InputEventAction*>(&event)) {
		float strength = action_event->pressed ? action_event->strength : 0.0f;
		_set_source(action_event->action, event.device, nullptr, action_event->pressed, strength, strength);
		return;
	}
	if (dynamic_cast<const InputEventMouseMotion*>(&event)) {
		return;
	}
	// No early exit: one event may drive several actions.
	for (const std::string& action : _map.get_actions()) {
		InputMap::EventMatch match = _map.event_match(event, action);
		if (match.matched) {
			_set_source(action, event.device, match.binding, match.pressed, match.strength, match.raw_strength);
		}
	}
}

// Records what one binding contributes to an action on one device, replacing its earlier
// contribution, then recomputes the combined states. Sources are told apart by binding, so two
// keys bound to the same action are held separately.
void Input::_set_source(std::string_view action, int device, const InputMap::Binding& binding, bool pressed,
		float strength, float raw_strength) {
	auto it = _actions.find(action);
	if (it == _actions.end()) {
		// Raw strength counts too: an axis still inside its dead zone is not pressed, yet its raw
		// value has to be stored.
		if (!pressed && raw_strength == 0.0f) {
			return; // nothing held, nothing to let go
		}
		it = _actions.emplace(std::string(action), ActionStates{}).first;
	}
	DeviceState& device_state = it->second.devices[device];
	auto source = std::find_if(device_state.sources.begin(), device_state.sources.end(),
			[&binding](const Source& s) { return s.binding == binding; });
	if (source == device_state.sources.end()) {
		device_state.sources.push_back(Source{binding, pressed, strength, raw_strength});
	} else {
		source->pressed = pressed;
		source->strength = strength;
		source->raw_strength = raw_strength;
	}
	_refresh(action, it->second, device_state);
}

// Rebuilds the device's state from its sources, then the state for all devices. The strongest
// source wins and strengths are not added: sources at 0.4 and 1.0 give 1.0. With two keys holding
// an action, letting go of one keeps it pressed and stamps no release.
void Input::_refresh(std::string_view action, ActionStates& states, DeviceState& device_state) {
	// A binding taken out of the action while held no longer holds it.
	std::erase_if(device_state.sources, [this, action](const Source& s) {
		// Null-binding sources have no entry in the map to look for, so only their own release
		// removes them.
		return (s.binding && !_map.action_has_binding(action, s.binding)) ||
				(!s.pressed && s.raw_strength == 0.0f);
	});
	bool pressed = false;
	float strength = 0.0f;
	float raw = 0.0f;
	for (const Source& s : device_state.sources) {
		pressed = pressed || s.pressed;
		strength = std::max(strength, s.strength);
		raw = std::max(raw, s.raw_strength);
	}
	_set_pressed(device_state.state, pressed);
	device_state.state.strength = strength;
	device_state.state.raw_strength = raw;

	// This state has its own press and release moments: a second device pressing an action that
	// another already holds is no new press here.
	bool any_pressed = false;
	float any_strength = 0.0f;
	float any_raw = 0.0f;
	for (const auto& [device, other] : states.devices) {
		any_pressed = any_pressed || other.state.pressed;
		any_strength = std::max(any_strength, other.state.strength);
		any_raw = std::max(any_raw, other.state.raw_strength);
	}
	_set_pressed(states.any, any_pressed);
	states.any.strength = any_strength;
	states.any.raw_strength = any_raw;
}

// Stamps only a change, so an axis that keeps moving while it holds an action does not count as
// pressed anew.
void Input::_set_pressed(State& state, bool pressed) {
	if (state.pressed == pressed) {
		return;
	}
	state.pressed = pressed;
	// Counts for the next tick and the next frame to begin.
	if (pressed) {
		// With _tick at 7 a press is stamped 8: it is just pressed during tick 8 and no longer in
		// tick 9. The frame gets its own stamp because ticks and frames advance separately.
		// Counters start at 1 and stamps at 0, so an untouched state never looks just pressed.
		state.pressed_tick = _tick + 1;
		state.pressed_frame = _frame + 1;
	} else {
		state.released_tick = _tick + 1;
		state.released_frame = _frame + 1;
	}
}

// Null when the action or the device has no state yet, which the queries read as not pressed and
// zero strength. States stay in the table after a release, so the release stamp can still be read.
const Input::State* Input::_state(std::string_view action, int device) const {
	auto it = _actions.find(action);
	if (it == _actions.end()) {
		return nullptr;
	}
	if (device == ALL_DEVICES) {
		return &it->second.any;
	}
	auto found = it->second.devices.find(device);
	return found == it->second.devices.end() ? nullptr : &found->second.state;
}

bool Input::is_action_pressed(std::string_view action, int device) const {
	const State* state = _state(action, device);
	return state && state->pressed;
}

bool Input::is_action_just_pressed(std::string_view action, int device) const {
	const State* state = _state(action, device);
	return state && (_in_physics ? state->pressed_tick == _tick : state->pressed_frame == _frame);
}

bool Input::is_action_just_released(std::string_view action, int device) const {
	const State* state = _state(action, device);
	return state && (_in_physics ? state->released_tick == _tick : state->released_frame == _frame);
}

float Input::get_action_strength(std::string_view action, int device) const {
	const State* state = _state(action, device);
	return state ? state->strength : 0.0f;
}

float Input::get_action_raw_strength(std::string_view action, int device) const {
	const State* state = _state(action, device);
	return state ? state->raw_strength : 0.0f;
}

float Input::get_axis(std::string_view negative, std::string_view positive, int device) const {
	return get_action_strength(positive, device) - get_action_strength(negative, device);
}

// Works on raw strengths, so that one round dead zone applies to the combined direction instead of
// a separate one to each action.
Vector2 Input::get_vector(std::string_view negative_x, std::string_view positive_x, std::string_view negative_y,
		std::string_view positive_y, int device, float dead_zone) const {
	Vector2 vector(get_action_raw_strength(positive_x, device) - get_action_raw_strength(negative_x, device),
			get_action_raw_strength(positive_y, device) - get_action_raw_strength(negative_y, device));
	if (dead_zone < 0.0f) {
		dead_zone = 0.25f * (_map.action_get_deadzone(positive_x) + _map.action_get_deadzone(negative_x) +
									_map.action_get_deadzone(positive_y) + _map.action_get_deadzone(negative_y));
	}
	double length = vector.length();
	// The test includes equality, so a zero vector returns here even with a dead zone of 0 and the
	// divisions below never see a zero length.
	if (length <= dead_zone) {
		return {};
	}
	// Two full pushes at right angles have length 1.414; dividing keeps the direction and brings
	// the length to 1.
	if (length > 1.0) {
		return vector / length;
	}
	// Rescale so the edge of the dead zone is 0 and full tilt is 1.
	double scaled = dead_zone >= 1.0f ? 1.0 : (length - dead_zone) / (1.0 - dead_zone);
	// Dividing by length leaves a pure direction. With a dead zone of 0.2, a length of 0.6 becomes
	// (0.6 - 0.2) / 0.8 = 0.5.
	return vector * (scaled / length);
}

void Input::action_press(std::string_view action, float strength, int device) {
	strength = std::clamp(strength, 0.0f, 1.0f);
	_set_source(action, device, nullptr, true, strength, strength);
}

void Input::action_release(std::string_view action, int device) { _set_source(action, device, nullptr, false, 0, 0); }

// Empties the sources and refreshes instead of dropping the table, so each held action gets a
// release stamp and just-released queries notice it. Queued events, the mouse position and gamepad
// connections are untouched.
void Input::release_pressed_events() {
	for (auto& [name, states] : _actions) {
		for (auto& [device, device_state] : states.devices) {
			device_state.sources.clear();
			_refresh(name, states, device_state);
		}
	}
	_keys.clear();
	_physical_keys.clear();
	_mouse_buttons.clear();
	for (auto& [device, pad] : _joypads) {
		pad.buttons.clear();
		pad.axes.clear();
	}
}

// Clears what is held under this device number, including presses made by action_press. An action
// that another device also holds stays pressed in the state for all devices.
void Input::_release_device(int device) {
	for (auto& [name, states] : _actions) {
		auto found = states.devices.find(device);
		if (found != states.devices.end()) {
			found->second.sources.clear();
			_refresh(name, states, found->second);
		}
	}
}

bool Input::is_joy_button_pressed(int device, JoyButton button) const {
	auto it = _joypads.find(device);
	return it != _joypads.end() && it->second.buttons.contains(button);
}

float Input::get_joy_axis(int device, JoyAxis axis) const {
	auto it = _joypads.find(device);
	if (it == _joypads.end()) {
		return 0.0f;
	}
	auto value = it->second.axes.find(axis);
	return value == it->second.axes.end() ? 0.0f : value->second;
}

void Input::update_joy_connection(int device, bool connected, std::string_view name) {
	if (connected) {
		Joypad& pad = _joypads[device];
		pad.name = std::string(name);
		pad.connected = true;
	} else {
		auto it = _joypads.find(device);
		// A gamepad known only from events, or not known at all, was never reported as connected,
		// so no signal announces its loss.
		if (it == _joypads.end() || !it->second.connected) {
			return;
		}
		// The entry and the held actions go before the signal, so a listener already finds the
		// gamepad gone and its actions released.
		_joypads.erase(it);
		_release_device(device);
	}
	joy_connection_changed.emit(device, connected);
}

std::vector<int> Input::get_connected_joypads() const {
	std::vector<int> devices;
	for (const auto& [device, pad] : _joypads) {
		if (pad.connected) {
			devices.push_back(device);
		}
	}
	return devices;
}

std::string Input::get_joy_name(int device) const {
	auto it = _joypads.find(device);
	return it == _joypads.end() || !it->second.connected ? std::string() : it->second.name;
}

void Input::warp_mouse(Vector2 position) {
	_mouse_position = position;
	if (_backend) {
		_backend->warp_mouse(position);
	}
}

void Input::set_mouse_visible(bool visible) {
	_mouse_visible = visible;
	if (_backend) {
		_backend->set_mouse_visible(visible);
	}
}

bool Input::set_custom_mouse_cursor(std::string_view path, Vector2 hotspot) {
	// The backend is asked first, so a refused image leaves the stored path as it was. Without a
	// backend the path is simply stored.
	if (_backend && !_backend->set_custom_mouse_cursor(path, hotspot)) {
		return false;
	}
	_cursor_path = std::string(path);
	return true;
}

} // namespace engine
