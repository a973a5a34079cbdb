#pragma once

#include "engine/core/physics_body_2d.h"

#include <vector>

namespace engine {

// A body moved by its own code, usually from `_physics_process`: set
// `velocity`, call `move_and_slide()`. Blocking bodies stop it and it slides
// along them; it pushes nothing (to other bodies it weighs infinitely much).
class CharacterBody2D : public PhysicsBody2D {
	ENGINE_NODE(CharacterBody2D, PhysicsBody2D)
public:
	static constexpr int DEFAULT_MAX_SLIDES = 4;

	CharacterBody2D() : PhysicsBody2D(Kind::CHARACTER) {}

	Vector2 velocity; // pixels per second
	int max_slides = DEFAULT_MAX_SLIDES;
	double safe_margin = DEFAULT_SAFE_MARGIN;

	// Moves by velocity times the tick length, sliding along what blocks it;
	// the velocity loses its part into each surface hit. True when it hit something.
	bool move_and_slide();
	bool move_and_slide(double delta);

	bool is_on_wall() const { return !_slide_collisions.empty(); }
	int get_slide_collision_count() const { return static_cast<int>(_slide_collisions.size()); }
	// The i-th collision of the last move_and_slide (null when out of range).
	const KinematicCollision2D* get_slide_collision(int index) const;
	const KinematicCollision2D* get_last_slide_collision() const;
	// The displacement of the last move_and_slide.
	Vector2 get_position_delta() const { return _position_delta; }

private:
	std::vector<KinematicCollision2D> _slide_collisions;
	Vector2 _position_delta;
};

} // namespace engine
