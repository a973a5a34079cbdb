/*
 * Looks after the one circle shape with which a unit can be hit. Each method finds the shape
 * through `_find_collision`, so it also works before set-up as long as the child exists. A radius
 * given earlier than that waits in `_pending_radius` until `_ready` applies it.
 */
#include "game/overlap/hurtbox.h"

#include "engine/core/collision_shape_2d.h"
#include "engine/core/shape_2d.h"

namespace game {

engine::CollisionShape2D* Hurtbox::_find_collision() const {
	return _collision ? _collision : get_node<engine::CollisionShape2D>("Collision");
}

void Hurtbox::_ready() {
	_collision = get_node<engine::CollisionShape2D>("Collision");
	// Negative means nothing is waiting; 0 is a radius like any other and is applied.
	if (_pending_radius >= 0.0) {
		set_radius(_pending_radius);
	}
}

double Hurtbox::get_radius() const {
	const engine::CollisionShape2D* collision = _find_collision();
	// The kind is checked first because the radius is only meaningful for a circle.
	if (collision == nullptr || collision->get_shape().kind != engine::Shape2D::Kind::CIRCLE) {
		return 0.0;
	}
	return collision->get_shape().radius;
}

void Hurtbox::set_radius(double radius) {
	engine::CollisionShape2D* collision = _find_collision();
	if (collision == nullptr) {
		_pending_radius = radius;
		return;
	}
	collision->set_shape(engine::Shape2D::circle(radius));
}

bool Hurtbox::is_disabled() const {
	const engine::CollisionShape2D* collision = _find_collision();
	// Without a shape nothing can overlap, so that counts as disabled.
	return collision == nullptr || collision->is_disabled();
}

void Hurtbox::enable() { _switch_shape(false); }

void Hurtbox::disable() { _switch_shape(true); }

void Hurtbox::disable_now() {
	if (engine::CollisionShape2D* collision = _find_collision()) {
		// Set directly rather than queued as in `_switch_shape`.
		collision->set_disabled(true);
	}
}

void Hurtbox::_switch_shape(bool disabled) {
	engine::CollisionShape2D* shape = _find_collision();
	if (shape == nullptr) {
		return;
	}
	// Queued on the shape: dropped once the shape is gone, so a bare pointer
	// keeps the call small enough to need no storage of its own.
	shape->call_deferred([shape, disabled] { shape->set_disabled(disabled); });
}

} // namespace game
