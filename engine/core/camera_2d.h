#pragma once

#include "engine/core/math.h"
#include "engine/core/node_2d.h"

namespace engine {

// The view of the world. The current camera's screen is centred on its
// (smoothed) global position, covers `viewport_size * zoom` world units (a
// zoom above 1 shows more of the world), is pushed back inside the limits,
// then moved by `offset` (screen shake; the limits do not hold it back).
// Rotation is not applied to the view.
//
// Only data and arithmetic: the drawing back end asks the tree's current
// camera for `get_canvas_transform()` and keeps `viewport_size` up to date.
// One camera in a tree is current: making one current clears the others;
// a camera entering the tree with `current` set takes over.
class Camera2D : public Node2D {
	ENGINE_NODE(Camera2D, Node2D)
public:
	static constexpr const char* GROUP = "__cameras_2d";
	static constexpr double NO_LIMIT = 10000000.0;

	Vector2 zoom{1.0, 1.0};
	Vector2 offset;
	// World edges the screen may not pass. When the screen is larger than
	// the limits it lines up with the left and top ones.
	double limit_left = -NO_LIMIT;
	double limit_top = -NO_LIMIT;
	double limit_right = NO_LIMIT;
	double limit_bottom = NO_LIMIT;
	// When on, the view follows the position at `smoothing_speed` (share of
	// the distance per second, times the frame time), updated every frame.
	bool smoothing_enabled = false;
	double smoothing_speed = 5.0;
	// The screen in base-size pixels; the renderer sets it to its logical size.
	Vector2 viewport_size{1920.0, 1080.0};

	bool is_current() const { return _current; }
	// Makes this the tree's camera (outside a tree: once it enters).
	void make_current();
	void clear_current();
	void set_current(bool current) { current ? make_current() : clear_current(); }

	void set_zoom(Vector2 value) { zoom = value; }
	Vector2 get_zoom() const { return zoom; }
	void set_offset(Vector2 value) { offset = value; }
	Vector2 get_offset() const { return offset; }
	void set_limits(double left, double top, double right, double bottom);

	// Jumps the smoothed view to the position at once.
	void reset_smoothing();
	// Moves the smoothed view towards the position by `delta` seconds.
	void update_smoothing(double delta);

	// The world rectangle on screen (after limits and offset).
	Rect2 get_screen_rect() const;
	// Its centre: where the camera looks.
	Vector2 get_camera_screen_center() const { return get_screen_rect().get_center(); }
	// World to screen pixels (base-size coordinates, top-left origin).
	Transform2D get_canvas_transform() const;
	Vector2 world_to_screen(Vector2 world) const;
	// The mouse, given in base-size screen pixels, in world coordinates.
	Vector2 screen_to_world(Vector2 screen) const;

	// The current camera of the tree that `node` is in, or null.
	static Camera2D* get_current(Node& any_node_in_tree);

protected:
	void _enter_tree();
	void _process(double delta);

private:
	Vector2 _view_position() const;

	Vector2 _smoothed;
	bool _smoothed_valid = false;
	bool _current = false;
};

} // namespace engine
