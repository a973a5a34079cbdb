#pragma once

#include "engine/core/area_2d.h"

namespace game {

// The player's large circle that notices pick-ups to draw in. Its radius
// is set once per wave from the player's pick-up range.
class ItemAttractArea : public engine::Area2D {
	ENGINE_NODE(ItemAttractArea, engine::Area2D)
public:
	static constexpr double BASE_RADIUS = 150.0;
	static constexpr double MIN_RADIUS = 30.0;

	// max(30, BASE_RADIUS × (1 + pickup_range / 100)).
	static double get_radius_for(double pickup_range);
	// Makes the `Collision` child a circle of that radius.
	void apply_pickup_range_effect(double pickup_range);
	// The circle's radius; 0 without a `Collision` child.
	double get_radius() const;
	void set_radius(double radius);

protected:
	void _ready();

private:
	double _pending_radius = -1.0;
};

} // namespace game
