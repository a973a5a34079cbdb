#pragma once

#include "game/entities/units/movement_behaviors/movement_behavior.h"

#include <string>

namespace game {

// Turns a player's input into movement: the mouse pointer in a solo run
// with the mouse-only setting, else the player's gamepad actions when the
// last input was a gamepad, else the keyboard's menu directions. A player
// never snaps to a goal point.
class PlayerMovementBehavior : public MovementBehavior {
	ENGINE_NODE(PlayerMovementBehavior, MovementBehavior)
public:
	static constexpr double MIN_MOVE_DIST = 20.0; // pixels from the pointer under which the player stands

	int device = 0; // the co-op player's input device; set by the spawner

	engine::Vector2 get_movement() override;

	// "move_left_<device>" and so on.
	static std::string device_action(const char* base, int device);
};

} // namespace game
