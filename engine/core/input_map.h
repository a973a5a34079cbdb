#pragma once

#include "engine/core/input_event.h"
#include "engine/core/variant.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// The input action table: named actions, each with a dead zone and a list of
// bindings (events with the device they accept, InputEvent::ALL_DEVICES for
// any). Actions keep the order in which they were added. A map is a plain
// value: copying it is how the game keeps the project's table to go back to;
// bindings are immutable and shared between copies.
//
// Per-device copies: the copy of action A for device number d is named
// "A_d" (ui_accept_6). `copy_action_for_device` makes one at run time.
class InputMap {
public:
	static constexpr float DEFAULT_DEAD_ZONE = 0.5f;
	using Binding = std::shared_ptr<const InputEvent>;

	// Which binding of an action an event matched, and how.
	struct EventMatch : ActionMatch {
		Binding binding; // null for an action event, which needs no binding
	};

	static std::string device_action_name(std::string_view action, int device);

	bool has_action(std::string_view action) const { return _find(action) != nullptr; }
	// False (and nothing changes, the dead zone included) when the action exists.
	bool add_action(std::string_view action, float dead_zone = DEFAULT_DEAD_ZONE);
	void erase_action(std::string_view action);
	void clear();
	std::vector<std::string> get_actions() const;
	std::size_t action_count() const { return _actions.size(); }

	// DEFAULT_DEAD_ZONE for an unknown action.
	float action_get_deadzone(std::string_view action) const;
	void action_set_deadzone(std::string_view action, float dead_zone);

	// Adds a copy of `event` (with its device) as a binding. False when the
	// action does not exist or already has an equal binding.
	bool action_add_event(std::string_view action, const InputEvent& event);
	bool action_has_event(std::string_view action, const InputEvent& event) const;
	void action_erase_event(std::string_view action, const InputEvent& event);
	void action_erase_events(std::string_view action);
	// Removes the bindings for which `pred` is true; answers how many went.
	int action_erase_events_if(std::string_view action, const std::function<bool(const InputEvent&)>& pred);
	// Empty for an unknown action.
	const std::vector<Binding>& action_get_events(std::string_view action) const;
	bool action_has_binding(std::string_view action, const Binding& binding) const;

	// How `event` matches `action`: an action event matches its own name; any
	// other event its best binding (the strongest press, else the first match).
	EventMatch event_match(const InputEvent& event, std::string_view action) const;
	bool event_is_action(const InputEvent& event, std::string_view action) const {
		return event_match(event, action).matched;
	}

	// Makes (or extends) the copy of `action` for `device`, with the action's
	// dead zone: its joypad bindings with device `joypad_device`, its key
	// bindings with device `key_device`; other bindings (mouse) are not
	// copied. False when `action` does not exist.
	bool copy_action_for_device(std::string_view action, int device, int joypad_device, int key_device);

	// Two bindings are equal when they are the same kind with the same fields and device.
	static bool bindings_equal(const InputEvent& a, const InputEvent& b);

private:
	struct Action {
		std::string name;
		float dead_zone = DEFAULT_DEAD_ZONE;
		std::vector<Binding> events;
	};
	Action* _find(std::string_view action);
	const Action* _find(std::string_view action) const;
	void _reindex();

	std::vector<Action> _actions;
	std::unordered_map<std::string, std::size_t, detail::StringHash, std::equal_to<>> _index;
};

} // namespace engine
