#pragma once

#include "engine/core/node_2d.h"
#include "engine/core/shape_2d.h"

namespace engine {

class CollisionObject2D;

// Gives its parent collision object (an area or a body) a shape, placed by
// this node's own transform relative to the parent. Only a direct child of a
// collision object counts. Switching it off or on during a tick takes effect
// at the end of that tick (a hitbox switched off in a hit handler still
// counts for the rest of the tick); outside a tick it takes effect at once.
class CollisionShape2D : public Node2D {
	ENGINE_NODE(CollisionShape2D, Node2D)
public:
	CollisionShape2D() = default;
	explicit CollisionShape2D(const Shape2D& shape) : _shape(shape) {}

	const Shape2D& get_shape() const { return _shape; }
	// Read by the physics at its next step.
	void set_shape(const Shape2D& shape);

	// The switch asked for last (what is in force may lag until the end of the tick).
	bool is_disabled() const { return _disabled; }
	void set_disabled(bool disabled);
	bool is_disabled_in_force() const { return _disabled_in_force; }

	// The collision object this shape serves while in the tree, or null.
	CollisionObject2D* get_collision_object() const { return _object; }

protected:
	void _enter_tree();
	void _exit_tree();

private:
	Shape2D _shape;
	CollisionObject2D* _object = nullptr;
	bool _disabled = false;
	bool _disabled_in_force = false;
};

} // namespace engine
