/*
 * Both calls hand the sweep to the physics server's `_test_motion` and differ in where it starts
 * and what becomes of the result: `test_move` starts from a given transform and just reports,
 * while `move_and_collide` starts where the body is and moves it by the travel found.
 */
#include "engine/core/physics_body_2d.h"

#include "engine/core/physics_server_2d.h"

namespace engine {

bool PhysicsBody2D::test_move(const Transform2D& from, Vector2 motion, KinematicCollision2D* collision,
		double safe_margin) {
	PhysicsServer2D* server = get_physics_server();
	if (!server) {
		return false;
	}
	KinematicCollision2D result;
	const bool hit = server->_test_motion(*this, from, motion, safe_margin, result);
	if (collision) {
		*collision = result;
	}
	return hit;
}

std::optional<KinematicCollision2D> PhysicsBody2D::move_and_collide(Vector2 motion, bool test_only,
		double safe_margin) {
	PhysicsServer2D* server = get_physics_server();
	if (!server) {
		// Outside a tree there is nothing to run into.
		if (!test_only) {
			set_global_position(get_global_position() + motion);
		}
		return std::nullopt;
	}
	KinematicCollision2D result;
	const bool hit = server->_test_motion(*this, get_global_transform(), motion, safe_margin, result);
	// Done before the hit is looked at: without a hit the travel is the whole motion, and it also
	// holds any push-out from a body it started inside.
	if (!test_only && result.travel != Vector2()) {
		set_global_position(get_global_position() + result.travel);
	}
	if (!hit) {
		return std::nullopt;
	}
	return result;
}

} // namespace engine
