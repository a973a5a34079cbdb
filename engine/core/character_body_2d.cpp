/*
 * Moves a body by its velocity, turning the leftover motion along each surface it meets. Every
 * move starts a fresh collision list, which the getters read, so a pointer they return must not be
 * kept across the next move.
 */
#include "engine/core/character_body_2d.h"

#include "engine/core/physics_server_2d.h"
#include "engine/core/project_settings.h"

namespace engine {

bool CharacterBody2D::move_and_slide() {
	const PhysicsServer2D* server = get_physics_server();
	// Without a physics server the tick length comes from the project settings.
	return move_and_slide(server ? server->get_tick_length() : ProjectSettings::get().physics_step());
}

bool CharacterBody2D::move_and_slide(double delta) {
	_slide_collisions.clear();
	const Vector2 start = get_global_position();
	Vector2 motion = velocity * delta;
	// The slide limit ends the loop in corners where surfaces keep deflecting the motion; 1e-12 is
	// a squared length, so leftovers of a millionth of a pixel or less are dropped.
	for (int slide = 0; slide < max_slides && motion.length_squared() > 1e-12; ++slide) {
		std::optional<KinematicCollision2D> collision = move_and_collide(motion, false, safe_margin);
		if (!collision) {
			break;
		}
		const Vector2 normal = collision->normal;
		motion = collision->remainder.slide(normal);
		// Velocity (100, 50) against normal (0, -1) has dot -50 and becomes (100, 0). Velocity
		// already leaving the surface is kept whole.
		if (velocity.dot(normal) < 0.0) {
			velocity = velocity.slide(normal);
		}
		_slide_collisions.push_back(std::move(*collision));
	}
	_position_delta = get_global_position() - start;
	return !_slide_collisions.empty();
}

const KinematicCollision2D* CharacterBody2D::get_slide_collision(int index) const {
	if (index < 0 || index >= get_slide_collision_count()) {
		return nullptr;
	}
	return &_slide_collisions[static_cast<std::size_t>(index)];
}

const KinematicCollision2D* CharacterBody2D::get_last_slide_collision() const {
	return _slide_collisions.empty() ? nullptr : &_slide_collisions.back();
}

} // namespace engine
