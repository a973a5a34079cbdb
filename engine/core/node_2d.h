#pragma once

#include "engine/core/canvas_item.h"
#include "engine/core/math.h"

namespace engine {

// A node with a 2D transform relative to its parent. The global transform
// composes the transforms of the chain of 2D ancestors (a plain node or a
// layer between them starts a new chain). Draw order: higher z_index on top;
// z is relative to the parent's unless `z_as_relative` is off.
class Node2D : public CanvasItem {
	ENGINE_NODE(Node2D, CanvasItem)
public:
	Vector2 get_position() const { return _position; }
	void set_position(Vector2 position) { _position = position; }
	double get_rotation() const { return _rotation; }
	void set_rotation(double radians) { _rotation = radians; }
	double get_rotation_degrees() const { return rad_to_deg(_rotation); }
	void set_rotation_degrees(double degrees) { _rotation = deg_to_rad(degrees); }
	Vector2 get_scale() const { return _scale; }
	void set_scale(Vector2 scale) { _scale = scale; }

	Transform2D get_transform() const { return Transform2D::from_parts(_position, _rotation, _scale); }
	void set_transform(const Transform2D& transform);
	Transform2D get_global_transform() const;
	void set_global_transform(const Transform2D& transform);
	Vector2 get_global_position() const;
	void set_global_position(Vector2 position);
	double get_global_rotation() const { return get_global_transform().get_rotation(); }
	void set_global_rotation(double radians);

	void translate(Vector2 offset) { _position += offset; }
	void rotate(double radians) { _rotation += radians; }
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
	Node2D* get_parent_2d() const;

	// Plumbing: where the transform is kept, for walks over many nodes that
	// fetch it ahead of reading it.
	const void* _transform_data() const { return &_position; }

private:
	Vector2 _position;
	double _rotation = 0.0;
	Vector2 _scale{1.0, 1.0};
	int _z_index = 0;
	bool _z_as_relative = true;
};

} // namespace engine
