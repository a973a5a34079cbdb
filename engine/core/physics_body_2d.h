#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/physics_collision_object_2d.h"

#include <optional>

namespace engine {

// What a body ran into while moving.
struct KinematicCollision2D {
	Vector2 position;  // roughly where the shapes met
	Vector2 normal;    // unit length, pointing away from the collider
	Vector2 travel;    // the part of the motion made
	Vector2 remainder; // the part left over
	ObjectRef collider;
	ObjectId collider_id = 0;
};

// The base of the bodies: something that blocks and is blocked. A body is
// stopped by the bodies whose layer meets its own mask. Bodies do not rotate.
class PhysicsBody2D : public CollisionObject2D {
	ENGINE_NODE(PhysicsBody2D, CollisionObject2D)
public:
	static constexpr double DEFAULT_SAFE_MARGIN = 0.08;

	// Moves by `motion` until something blocks it and says what did; the
	// body stops `safe_margin` short of the contact. A body that starts
	// inside another is first pushed out. With `test_only`, nothing moves.
	std::optional<KinematicCollision2D> move_and_collide(Vector2 motion, bool test_only = false,
			double safe_margin = DEFAULT_SAFE_MARGIN);
	// Whether `motion` from `from` would be blocked; fills `collision` when given.
	bool test_move(const Transform2D& from, Vector2 motion, KinematicCollision2D* collision = nullptr,
			double safe_margin = DEFAULT_SAFE_MARGIN);

protected:
	explicit PhysicsBody2D(Kind kind) : CollisionObject2D(kind) {}
};

} // namespace engine
