/*
 * Keeps hold of the owner's node and returns itself for chaining.
 */
#include "game/global/behavior.h"

namespace game {

Behavior& Behavior::init(engine::Node2D& parent) {
	_parent = &parent;
	return *this;
}

} // namespace game
