#pragma once

#include "engine/core/area_2d.h"

namespace engine {
class CollisionShape2D;
}

namespace game {

// Where its unit can be hit: an overlap area whose `area_entered` the unit
// turns into its damage pipeline. Its one collision shape, the child
// `Collision`, is a circle whose radius the pull limit reads.
class Hurtbox : public engine::Area2D {
	ENGINE_NODE(Hurtbox, engine::Area2D)
public:
	// The circle's radius; 0 without a circle shape.
	double get_radius() const;
	// Scene files: makes the `Collision` child a circle of this radius (at
	// set-up when the child is not there yet).
	void set_radius(double radius);

	bool is_disabled() const;
	// Switch the shape at the end of the frame.
	void enable();
	void disable();
	// Off from this moment (at the end of the tick when one is under way), for
	// a set-up that must hold from the first step, such as invulnerability.
	void disable_now();

protected:
	void _ready();

private:
	void _switch_shape(bool disabled);
	engine::CollisionShape2D* _find_collision() const;
	double _pending_radius = -1.0;
	engine::CollisionShape2D* _collision = nullptr; // own child, found at set-up
};

} // namespace game
