#pragma once

#include "engine/core/signal.h"

namespace engine {
class Node;
}

namespace game {

// What a pooled player projectile tells its pool. A projectile node
// implements it next to its engine base; `available` is sent when a
// projectile marked for recycling is done and may be launched again.
class RecyclableProjectile {
public:
	virtual ~RecyclableProjectile() = default;

	engine::Signal<engine::Node*> available; // the projectile's node

	bool to_be_recycled = false; // comes back through `available` instead of being freed
	bool recycled = false;       // lying in a pool
	bool to_be_destroyed = false;
};

} // namespace game
