#pragma once

#include "engine/core/area_2d.h"

namespace game {

// The player's small circle that takes the pick-ups it touches. Its
// radius is a scene setting.
class ItemPickupArea : public engine::Area2D {
	ENGINE_NODE(ItemPickupArea, engine::Area2D)
public:
	// The circle's radius; 0 without a `Collision` child.
	double get_radius() const;
	// Makes the `Collision` child a circle of this radius (at set-up when it is not there yet).
	void set_radius(double radius);

protected:
	void _ready();

private:
	double _pending_radius = -1.0;
};

} // namespace game
