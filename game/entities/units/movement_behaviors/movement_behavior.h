#pragma once

#include "game/global/behavior.h"

#include "engine/core/math.h"

#include <optional>

namespace game {

// How a unit moves: the unit core asks it every fixed-rate update which way
// to go, and which point it heads for so that it stops exactly there instead
// of overshooting. The base stays put and has no goal.
class MovementBehavior : public Behavior {
	ENGINE_NODE(MovementBehavior, Behavior)
public:
	// A goal point within this many pixels of the owner counts as reached.
	static constexpr double EQUALITY_PRECISION = 10.0;

	// The way to go; its length does not matter, zero means stay.
	virtual engine::Vector2 get_movement();
	// The goal point, or none without a fixed goal.
	virtual std::optional<engine::Vector2> get_target_position() const;
};

} // namespace game
