#pragma once

#include "game/entities/units/movement_behaviors/wandering_movement_behavior.h"

namespace game {

// Wanders between points near the target (within ± R on each axis, limited
// to the movement bounds; R drawn at `init`), and with
// `update_every_x_frames` set also draws a new goal once that many ticks
// have passed since the last one, reached or not.
class TargetRandPosAroundPlayerMovementBehavior : public WanderingMovementBehavior {
	ENGINE_NODE(TargetRandPosAroundPlayerMovementBehavior, WanderingMovementBehavior)
public:
	int range_around_player = 300;
	int range_randomization = 100;
	int update_every_x_frames = -1; // -1: only on reaching the goal

	Behavior& init(engine::Node2D& parent) override;
	engine::Vector2 get_new_target() override;
	int get_range() const { return _range; }

protected:
	void _ready();
	void _physics_process(double delta);

private:
	int _range = 300;
	double _ticks_since_new_target = 0.0;
};

} // namespace game
