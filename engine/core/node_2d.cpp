#include "engine/core/node_2d.h"

namespace engine {

Node2D::~Node2D() {
	if (_listener) {
		_listener->_transform_node_gone(_listener_token);
	}
}

void Node2D::set_transform(const Transform2D& transform) {
	_position = transform.origin;
	_set_rotation_value(transform.get_rotation());
	_scale = transform.get_scale();
	_changed();
}

Transform2D Node2D::get_global_transform() const {
	Transform2D global = get_transform();
	for (const Node2D* parent = get_parent_2d(); parent; parent = parent->get_parent_2d()) {
		global = parent->get_transform() * global;
	}
	return global;
}

void Node2D::set_global_transform(const Transform2D& transform) {
	if (Node2D* parent = get_parent_2d()) {
		set_transform(parent->get_global_transform().affine_inverse() * transform);
	} else {
		set_transform(transform);
	}
}

Vector2 Node2D::get_global_position() const {
	Node2D* parent = get_parent_2d();
	if (parent == nullptr) {
		return _position;
	}
	// Ancestors that are only moved add their positions; any turned or
	// scaled one takes the full product.
	Vector2 origin;
	if (!parent->_moved_only_chain(origin)) {
		return parent->get_global_transform().xform(_position);
	}
	return _position + origin;
}

bool Node2D::_moved_only_chain(Vector2& origin) const {
	origin = _position;
	bool moved_only = _is_translation();
	for (const Node2D* node = get_parent_2d(); moved_only && node; node = node->get_parent_2d()) {
		moved_only = node->_is_translation();
		origin = origin + node->_position;
	}
	return moved_only;
}

Vector2 Node2D::get_global_position_and_scale(Vector2& scale) const {
	Node2D* parent = get_parent_2d();
	if (parent == nullptr) {
		scale = get_transform().get_scale();
		return _position;
	}
	// Bases that are only moved multiply as the identity: under moved
	// ancestors the global basis is this node's own, and an only moved node
	// has the basis of its parent's global transform (zeros may differ in
	// sign, which no length or determinant sees).
	Vector2 origin;
	if (parent->_moved_only_chain(origin)) {
		scale = get_transform().get_scale();
		return _position + origin;
	}
	const Transform2D parent_global = parent->get_global_transform();
	scale = _is_translation() ? parent_global.get_scale() : get_global_transform().get_scale();
	return parent_global.xform(_position);
}

void Node2D::set_global_position(Vector2 position) {
	if (Node2D* parent = get_parent_2d()) {
		_position = parent->get_global_transform().affine_inverse().xform(position);
	} else {
		_position = position;
	}
	_changed();
}

void Node2D::set_global_rotation(double radians) {
	if (Node2D* parent = get_parent_2d()) {
		_set_rotation_value(radians - parent->get_global_rotation());
	} else {
		_set_rotation_value(radians);
	}
	_changed();
}

void Node2D::look_at(Vector2 global_point) {
	set_global_rotation(get_global_position().angle_to_point(global_point));
}

int Node2D::get_effective_z_index() const {
	int z = _z_index;
	const Node2D* node = this;
	while (node->_z_as_relative) {
		node = node->get_parent_2d();
		if (!node) {
			break;
		}
		z += node->_z_index;
	}
	return z;
}

} // namespace engine
