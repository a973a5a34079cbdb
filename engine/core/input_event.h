#pragma once

#include "engine/core/object.h"

#include <string_view>

namespace engine {

// Base of every input event the tree delivers to `_input`, the GUI and
// `_unhandled_input`. The device layer adds the concrete kinds (keys, mouse,
// gamepad, actions). Setting `handled` stops the delivery.
class InputEvent : public Object {
	ENGINE_OBJECT(InputEvent, Object)
public:
	int device = 0;
	bool handled = false;

	// True when this event presses or releases `action` (answered by the input map).
	virtual bool is_action(std::string_view action) const {
		(void)action;
		return false;
	}
	virtual bool is_action_pressed(std::string_view action) const {
		(void)action;
		return false;
	}
	virtual bool is_action_released(std::string_view action) const {
		(void)action;
		return false;
	}
	virtual bool is_pressed() const { return false; }
	virtual bool is_echo() const { return false; }
};

} // namespace engine
