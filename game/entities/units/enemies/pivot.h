#pragma once

#include "engine/core/node_2d.h"

namespace game {

class Entity;
struct EntityDieArgs;

// A turning holder of orbiting projectiles in an enemy's scene: its children
// are the enemy's additional projectiles. Turns `rotation_speed` radians a
// second (times the run's enemy speed factor) in a direction drawn at
// set-up, and is freed with its projectiles when the enemy dies (its parent,
// connected at set-up).
class Pivot : public engine::Node2D {
	ENGINE_NODE(Pivot, engine::Node2D)
public:
	static constexpr double DEFAULT_ROTATION_SPEED = 3.14159265358979323846;

	// Scene settings.
	double rotation_speed = DEFAULT_ROTATION_SPEED; // radians per second
	double start_rotation = 0.0;                    // degrees

	int direction = 1; // +1 or -1, drawn at set-up; owners may change it

	void _on_Enemy_died(Entity* entity, const EntityDieArgs& args);

protected:
	void _ready();
	void _physics_process(double delta);
};

} // namespace game
