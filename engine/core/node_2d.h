#pragma once

#include "engine/core/canvas_item.h"
#include "engine/core/math.h"

#include <cmath>

namespace engine {

// A node with a 2D transform relative to its parent. The global transform
// composes the transforms of the chain of 2D ancestors (a plain node or a
// layer between them starts a new chain). Draw order: higher z_index on top;
// z is relative to the parent's unless `z_as_relative` is off.
class Node2D : public CanvasItem {
	ENGINE_NODE(Node2D, CanvasItem)
public:
	// Told whenever the transform of a node it listens to changes (the
	// physics server listens to collision objects, their shapes and the
	// nodes above them), and when such a node is destroyed.
	class TransformListener {
	public:
		// `moved_by`: the change of position when nothing else changed, or null.
		virtual void _transform_changed(int token, const Vector2* moved_by) = 0;
		virtual void _transform_node_gone(int token) = 0;

	protected:
		~TransformListener() = default;
	};

	Node2D() { _is_node_2d = true; }
	~Node2D() override;

	Vector2 get_position() const { return _position; }
	void set_position(Vector2 position) {
		const Vector2 offset = position - _position;
		_position = position;
		_moved(offset);
	}
	double get_rotation() const { return _rotation; }
	void set_rotation(double radians) {
		_set_rotation_value(radians);
		_changed();
	}
	double get_rotation_degrees() const { return rad_to_deg(_rotation); }
	void set_rotation_degrees(double degrees) { set_rotation(deg_to_rad(degrees)); }
	Vector2 get_scale() const { return _scale; }
	void set_scale(Vector2 scale) {
		_scale = scale;
		_changed();
	}

	// The same numbers as Transform2D::from_parts, with the rotation's cosine
	// and sine kept from when it was set.
	Transform2D get_transform() const {
		return {Vector2(_cos, _sin) * _scale.x, Vector2(-_sin, _cos) * _scale.y, _position};
	}
	void set_transform(const Transform2D& transform);
	Transform2D get_global_transform() const;
	void set_global_transform(const Transform2D& transform);
	Vector2 get_global_position() const;
	// `get_global_position()`, and `get_global_transform().get_scale()` in
	// `scale`, the same numbers from one walk up the chain when the ancestors
	// are only moved, or this node is.
	Vector2 get_global_position_and_scale(Vector2& scale) const;
	void set_global_position(Vector2 position);
	double get_global_rotation() const { return get_global_transform().get_rotation(); }
	void set_global_rotation(double radians);

	void translate(Vector2 offset) {
		_position += offset;
		_moved(offset);
	}
	void rotate(double radians) {
		_set_rotation_value(_rotation + radians);
		_changed();
	}
	void look_at(Vector2 global_point);
	Vector2 to_local(Vector2 global_point) const { return get_global_transform().affine_inverse().xform(global_point); }
	Vector2 to_global(Vector2 local_point) const { return get_global_transform().xform(local_point); }

	int get_z_index() const { return _z_index; }
	void set_z_index(int z) { _z_index = z; }
	bool is_z_relative() const { return _z_as_relative; }
	void set_z_as_relative(bool relative) { _z_as_relative = relative; }
	// z_index summed over relative ancestors.
	int get_effective_z_index() const;

	// The 2D parent, if the parent is one.
	Node2D* get_parent_2d() const {
		Node* parent = get_parent();
		return parent != nullptr && parent->_is_node_2d ? static_cast<Node2D*>(parent) : nullptr;
	}

	// Plumbing: where the transform is kept, for walks over many nodes that
	// fetch it ahead of reading it.
	const void* _transform_data() const { return &_position; }
	// One listener at a time; `token` is handed back with each notice.
	void _set_transform_listener(TransformListener* listener, int token) const {
		_listener = listener;
		_listener_token = token;
	}
	TransformListener* _get_transform_listener() const { return _listener; }
	int _get_transform_listener_token() const { return _listener_token; }

private:
	void _set_rotation_value(double radians) {
		_rotation = radians;
		if (radians == 0.0) {
			_cos = 1.0;
			_sin = radians; // sin(-0) is -0
		} else {
			_cos = std::cos(radians);
			_sin = std::sin(radians);
		}
	}
	// Only moved: the transform is a translation by the position.
	bool _is_translation() const { return _rotation == 0.0 && _scale.x == 1.0 && _scale.y == 1.0; }
	// True when this node and its 2D ancestors are all only moved; `origin`
	// is then their positions summed in the order the composed transform adds them.
	bool _moved_only_chain(Vector2& origin) const;
	void _changed() {
		if (_listener) {
			_listener->_transform_changed(_listener_token, nullptr);
		}
	}
	void _moved(Vector2 offset) {
		if (_listener) {
			_listener->_transform_changed(_listener_token, &offset);
		}
	}

	mutable TransformListener* _listener = nullptr;
	mutable int _listener_token = -1;
	Vector2 _position;
	double _rotation = 0.0;
	Vector2 _scale{1.0, 1.0};
	double _cos = 1.0; // of _rotation
	double _sin = 0.0;
	int _z_index = 0;
	bool _z_as_relative = true;
};

} // namespace engine
