/*
 * Resizes the circle on the `Collision` child; a radius set before that child is there waits for
 * `_ready`.
 */
#include "game/entities/units/player/item_pickup_area.h"

#include "engine/core/collision_shape_2d.h"
#include "engine/core/shape_2d.h"

namespace game {

void ItemPickupArea::_ready() {
	// Starts at -1, meaning nothing waits, so the scene's own shape stays.
	if (_pending_radius >= 0.0) {
		set_radius(_pending_radius);
	}
}

double ItemPickupArea::get_radius() const {
	const auto* collision = get_node<engine::CollisionShape2D>("Collision");
	return collision ? collision->get_shape().radius : 0.0;
}

void ItemPickupArea::set_radius(double radius) {
	auto* collision = get_node<engine::CollisionShape2D>("Collision");
	if (collision == nullptr) {
		_pending_radius = radius;
		return;
	}
	collision->set_shape(engine::Shape2D::circle(radius));
}

} // namespace game
