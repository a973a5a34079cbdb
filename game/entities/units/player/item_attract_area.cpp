/*
 * Turns a pick-up range percentage into a circle on the `Collision` child, or remembers the radius
 * until `_ready` when that child cannot be found yet.
 */
#include "game/entities/units/player/item_attract_area.h"

#include "engine/core/collision_shape_2d.h"
#include "engine/core/shape_2d.h"

#include <algorithm>

namespace game {

void ItemAttractArea::_ready() {
	if (_pending_radius >= 0.0) {
		set_radius(_pending_radius);
	}
}

double ItemAttractArea::get_radius_for(double pickup_range) {
	// A range of 50 gives 150 × 1.5 = 225; from -80 downwards the floor of 30 holds.
	return std::max(MIN_RADIUS, BASE_RADIUS * (1.0 + pickup_range / 100.0));
}

void ItemAttractArea::apply_pickup_range_effect(double pickup_range) { set_radius(get_radius_for(pickup_range)); }

double ItemAttractArea::get_radius() const {
	const auto* collision = get_node<engine::CollisionShape2D>("Collision");
	return collision ? collision->get_shape().radius : 0.0;
}

void ItemAttractArea::set_radius(double radius) {
	auto* collision = get_node<engine::CollisionShape2D>("Collision");
	if (collision == nullptr) {
		_pending_radius = radius;
		return;
	}
	collision->set_shape(engine::Shape2D::circle(radius));
}

} // namespace game
