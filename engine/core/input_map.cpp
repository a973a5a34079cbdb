/*
 * Keeps the table of named actions and decides which binding of an action an event matches. The
 * actions sit in a vector in the order they were added, and a name index beside it holds each
 * one's position, so code that adds, removes or clears actions must update both. Lookups by name
 * go through _find, and an unknown name gives a default, an empty result or no change instead of
 * an error. Bindings are stored as private duplicates of the events passed in, so callers keep
 * their own event.
 */
#include "engine/core/input_map.h"

#include <algorithm>

namespace engine {

namespace {
// Gives action_get_events something that outlives the call to return by reference when the action
// is unknown.
const std::vector<InputMap::Binding> NO_BINDINGS;

bool is_joypad_event(const InputEvent& event) {
	return dynamic_cast<const InputEventJoypadButton*>(&event) || dynamic_cast<const InputEventJoypadMotion*>(&event);
}
} // namespace

std::string InputMap::device_action_name(std::string_view action, int device) {
	return std::string(action) + "_" + std::to_string(device);
}

// The pointer goes into _actions, so it holds only until an action is added or erased.
InputMap::Action* InputMap::_find(std::string_view action) {
	auto it = _index.find(action);
	return it == _index.end() ? nullptr : &_actions[it->second];
}

const InputMap::Action* InputMap::_find(std::string_view action) const {
	auto it = _index.find(action);
	return it == _index.end() ? nullptr : &_actions[it->second];
}

// Needed after an erase because every later action moves down one place: with three actions,
// erasing position 0 turns positions 1 and 2 into 0 and 1.
void InputMap::_reindex() {
	_index.clear();
	for (std::size_t i = 0; i < _actions.size(); ++i) {
		_index.emplace(_actions[i].name, i);
	}
}

bool InputMap::add_action(std::string_view action, float dead_zone) {
	if (action.empty() || has_action(action)) {
		return false;
	}
	_actions.push_back(Action{std::string(action), dead_zone, {}});
	// The new action is last, so its position is the size less one and no other entry changes; no
	// full reindex is needed.
	_index.emplace(_actions.back().name, _actions.size() - 1);
	return true;
}

void InputMap::erase_action(std::string_view action) {
	auto it = _index.find(action);
	if (it == _index.end()) {
		return;
	}
	_actions.erase(_actions.begin() + static_cast<std::ptrdiff_t>(it->second));
	_reindex();
}

void InputMap::clear() {
	_actions.clear();
	_index.clear();
}

std::vector<std::string> InputMap::get_actions() const {
	std::vector<std::string> names;
	names.reserve(_actions.size());
	for (const Action& action : _actions) {
		names.push_back(action.name);
	}
	return names;
}

float InputMap::action_get_deadzone(std::string_view action) const {
	const Action* found = _find(action);
	return found ? found->dead_zone : DEFAULT_DEAD_ZONE;
}

void InputMap::action_set_deadzone(std::string_view action, float dead_zone) {
	if (Action* found = _find(action)) {
		found->dead_zone = dead_zone;
	}
}

bool InputMap::bindings_equal(const InputEvent& a, const InputEvent& b) {
	// The text stands in for a field-by-field comparison, so as_text must show every field that
	// tells two bindings of one class apart. Device is compared exactly here: ALL_DEVICES equals
	// only ALL_DEVICES, unlike when an event is matched.
	return a.get_class() == b.get_class() && a.device == b.device && a.as_text() == b.as_text();
}

bool InputMap::action_add_event(std::string_view action, const InputEvent& event) {
	Action* found = _find(action);
	if (!found || action_has_event(action, event)) {
		return false;
	}
	std::unique_ptr<InputEvent> copy = event.duplicate();
	found->events.push_back(Binding(std::move(copy)));
	return true;
}

bool InputMap::action_has_event(std::string_view action, const InputEvent& event) const {
	const Action* found = _find(action);
	return found && std::any_of(found->events.begin(), found->events.end(),
							[&event](const Binding& binding) { return bindings_equal(*binding, event); });
}

void InputMap::action_erase_event(std::string_view action, const InputEvent& event) {
	action_erase_events_if(action, [&event](const InputEvent& binding) { return bindings_equal(binding, event); });
}

void InputMap::action_erase_events(std::string_view action) {
	if (Action* found = _find(action)) {
		found->events.clear();
	}
}

int InputMap::action_erase_events_if(std::string_view action, const std::function<bool(const InputEvent&)>& pred) {
	Action* found = _find(action);
	if (!found) {
		return 0;
	}
	auto removed = std::erase_if(found->events, [&pred](const Binding& binding) { return pred(*binding); });
	return static_cast<int>(removed);
}

const std::vector<InputMap::Binding>& InputMap::action_get_events(std::string_view action) const {
	const Action* found = _find(action);
	return found ? found->events : NO_BINDINGS;
}

bool InputMap::action_has_binding(std::string_view action, const Binding& binding) const {
	const Action* found = _find(action);
	// Compares pointers, not contents: an equal event held in another object does not count,
	// whereas action_has_event would find it.
	return found && std::find(found->events.begin(), found->events.end(), binding) != found->events.end();
}

InputMap::EventMatch InputMap::event_match(const InputEvent& event, std::string_view action) const {
	EventMatch best;
	// Action events are settled by name before the table is searched, so they match even when the
	// map has no such action. A release has strength 0 whatever the event carries.
	if (const auto* action_event = dynamic_cast<const InputEventAction*>(&event)) {
		if (action_event->action == action) {
			best.matched = true;
			best.pressed = action_event->pressed;
			best.strength = action_event->pressed ? action_event->strength : 0.0f;
			best.raw_strength = best.strength;
		}
		return best;
	}
	const Action* found = _find(action);
	if (!found) {
		return best;
	}
	for (const Binding& binding : found->events) {
		ActionMatch match = event.action_match(*binding, found->dead_zone);
		if (!match.matched) {
			continue;
		}
		// The first match is kept until a press beats it. With a release, then presses of 0.4 and
		// 0.7, the result moves to 0.4 and then 0.7; a later release or an equally strong press
		// changes nothing.
		if (!best.matched || (match.pressed && !best.pressed) || (match.pressed && match.strength > best.strength)) {
			// Assigns only the ActionMatch part, so the binding has to be set separately.
			static_cast<ActionMatch&>(best) = match;
			best.binding = binding;
		}
	}
	return best;
}

bool InputMap::copy_action_for_device(std::string_view action, int device, int joypad_device, int key_device) {
	const Action* source = _find(action);
	if (!source) {
		return false;
	}
	// Copy what we need first: adding an action may move the table.
	std::vector<Binding> events = source->events;
	float dead_zone = source->dead_zone;
	std::string name = device_action_name(action, device);
	// The result is ignored on purpose of extending: if the copy already exists it keeps its dead
	// zone and gains the bindings below. Equal bindings are refused by action_add_event, so
	// repeating the call adds no duplicates.
	add_action(name, dead_zone);
	for (const Binding& binding : events) {
		int copy_device = 0;
		if (is_joypad_event(*binding)) {
			copy_device = joypad_device;
		} else if (dynamic_cast<const InputEventKey*>(binding.get())) {
			copy_device = key_device;
		} else {
			continue;
		}
		std::unique_ptr<InputEvent> copy = binding->duplicate();
		copy->device = copy_device;
		action_add_event(name, *copy);
	}
	return true;
}

} // namespace engine
