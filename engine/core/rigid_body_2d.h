#pragma once

#include "engine/core/physics_body_2d.h"

namespace engine {

// A body the physics server moves (units crowding): at each step it travels
// by its `linear_velocity`, sliding along the static, character and frozen
// bodies that block it. Among rigid bodies mass decides: a body does not walk
// into one of equal or greater mass (it stops at it and slides along it), and
// it shoves lighter ones, which the push-apart after the travel moves out of
// its way, the lighter one giving way more. Two rigid bodies meet when either
// one's mask meets the other's layer. A body put down deep in another (a spawn
// or a move by its own code onto an occupied spot) is set down at a free
// point near by at the next step; shallower overlaps are pushed apart, and
// bodies a jam leaves overlapping look for a free point over the next steps. There are
// no forces, bounce, friction or rotation: set the velocity each tick (from
// `_physics_process`, which runs before the physics step).
//
// `freeze` turns it kinematic: the server leaves it where it is, other
// rigid bodies treat it as a wall, and it moves itself with move_and_collide.
class RigidBody2D : public PhysicsBody2D {
	ENGINE_NODE(RigidBody2D, PhysicsBody2D)
public:
	RigidBody2D() : PhysicsBody2D(Kind::RIGID) {}

	Vector2 linear_velocity; // pixels per second

	double get_mass() const { return _mass; }
	// A mass of zero or less is refused with a log line.
	void set_mass(double mass);
	bool is_freeze_enabled() const { return _freeze; }
	void set_freeze_enabled(bool freeze) {
		_freeze = freeze;
		_note_change();
	}

private:
	double _mass = 1.0;
	bool _freeze = false;
};

} // namespace engine
