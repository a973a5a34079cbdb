#pragma once

#include "game/entities/units/movement_behaviors/wandering_movement_behavior.h"

namespace game {

// Wanders along the edge band the owner is in (a band of depth D, drawn at
// `init`), at least half the map-edge distance inside the bounds; an owner
// in the middle of the map goes to a random edge. Each goal is the drawn
// point limited to the bounds, whatever its distance: `max_target_distance`
// is kept for scenes but caps nothing.
class PatrolEdgesOfMapMovementBehavior : public WanderingMovementBehavior {
	ENGINE_NODE(PatrolEdgesOfMapMovementBehavior, WanderingMovementBehavior)
public:
	int edge_distance = 300;
	int edge_randomization = 100;
	int max_target_distance = 300;

	Behavior& init(engine::Node2D& parent) override;
	engine::Vector2 get_new_target() override;
	int get_band_depth() const { return _band_depth; }

private:
	int _band_depth = 300;
};

} // namespace game
