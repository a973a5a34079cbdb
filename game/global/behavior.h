#pragma once

#include "engine/core/node_2d.h"
#include "engine/core/object.h"

namespace game {

// The base of the small pluggable parts a unit or weapon is made of:
// movement behaviours, enemy attack behaviours, weapon shooting behaviours.
// A child of its owner in the owner's scene, bound to it by `init`.
class Behavior : public engine::Node2D {
	ENGINE_NODE(Behavior, engine::Node2D)
public:
	// Binds the owner and returns the behaviour, so that creating, binding
	// and adding chain. Subclasses that draw their numbers once do it here.
	virtual Behavior& init(engine::Node2D& parent);

	// The owner, or null before `init` or once it is gone.
	engine::Node2D* get_parent_node() const { return _parent.get(); }

protected:
	engine::NodeRef<engine::Node2D> _parent;
};

} // namespace game
