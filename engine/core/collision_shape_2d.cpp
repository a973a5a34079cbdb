/*
 * Ties a shape node to the collision object above it: entering the tree registers it there,
 * leaving undoes that, and edits in between are passed on as change notes.
 */
#include "engine/core/collision_shape_2d.h"

#include "engine/core/physics_collision_object_2d.h"
#include "engine/core/physics_server_2d.h"

namespace engine {

void CollisionShape2D::set_shape(const Shape2D& shape) {
	_shape = shape;
	if (_object) {
		_object->_note_change();
	}
}

void CollisionShape2D::set_disabled(bool disabled) {
	_disabled = disabled;
	PhysicsServer2D* server = _object ? _object->get_physics_server() : nullptr;
	if (server && server->is_in_tick()) {
		// Reads _disabled when it runs, so of several switches in one tick the last wins.
		server->apply_at_end_of_tick(*this, [this] {
			_disabled_in_force = _disabled;
			if (_object) {
				_object->_note_change();
			}
		});
	} else {
		_disabled_in_force = disabled;
		if (_object) {
			_object->_note_change();
		}
	}
}

void CollisionShape2D::_enter_tree() {
	_object = dynamic_cast<CollisionObject2D*>(get_parent());
	if (_object) {
		_object->_add_shape(*this);
	}
}

void CollisionShape2D::_exit_tree() {
	if (_object) {
		_object->_remove_shape(*this);
		_object = nullptr;
	}
	// Settles a switch still waiting for the end of the tick.
	_disabled_in_force = _disabled;
}

} // namespace engine
