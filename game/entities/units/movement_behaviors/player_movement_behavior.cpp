/*
 * Picks one input source per call, in the order mouse, gamepad, keyboard, and turns it into a
 * direction from the parent node. No state is kept between calls, so a change of setting or device
 * shows at the next one.
 */
#include "game/entities/units/movement_behaviors/player_movement_behavior.h"

#include "game/singletons/input_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"

#include "engine/core/camera_2d.h"
#include "engine/core/input.h"
#include "engine/core/input_event.h"

#include <cmath>

namespace game {

std::string PlayerMovementBehavior::device_action(const char* base, int p_device) {
	// For example, "move_left" with device 1 gives "move_left_1".
	return std::string(base) + "_" + std::to_string(p_device);
}

engine::Vector2 PlayerMovementBehavior::get_movement() {
	const engine::Input* input = InputService::get().input();
	engine::Node2D* owner = get_parent_node();
	if (input == nullptr || owner == nullptr) {
		return engine::Vector2();
	}
	if (Services::get().settings().mouse_only && !RunData::get().is_coop_run) {
		engine::Vector2 pointer = input->get_mouse_position();
		if (const engine::Camera2D* camera = engine::Camera2D::get_current(*owner)) {
			// The pointer is in screen coordinates and the owner in world ones, so it is converted
			// before subtracting.
			pointer = camera->screen_to_world(pointer);
		}
		const engine::Vector2 movement = pointer - owner->get_global_position();
		// Both axes must be under the limit, so the standing zone is a square: (15, 15) stands,
		// (25, 0) moves. Holding the left button also stops the player.
		if ((std::abs(movement.x) < MIN_MOVE_DIST && std::abs(movement.y) < MIN_MOVE_DIST) ||
				input->is_mouse_button_pressed(engine::MouseButton::LEFT)) {
			return engine::Vector2();
		}
		return movement;
	}
	if (InputService::get().using_gamepad()) {
		return input->get_vector(device_action("move_left", device), device_action("move_right", device),
				device_action("move_up", device), device_action("move_down", device));
	}
	// Opposite directions held equally cancel out.
	return engine::Vector2(input->get_action_strength("ui_right") - input->get_action_strength("ui_left"),
			input->get_action_strength("ui_down") - input->get_action_strength("ui_up"));
}

} // namespace game
