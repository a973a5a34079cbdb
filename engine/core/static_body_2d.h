#pragma once

#include "engine/core/physics_body_2d.h"

namespace engine {

// A body that never moves by itself: walls, map borders, obstacles. It may be
// moved by code; the physics reads where it is at each step.
class StaticBody2D : public PhysicsBody2D {
	ENGINE_NODE(StaticBody2D, PhysicsBody2D)
public:
	StaticBody2D() : PhysicsBody2D(Kind::STATIC) {}
};

} // namespace engine
