/*
 * Works out which part of the world the camera shows and converts between world and screen
 * coordinates. Processing moves the smoothed position, get_screen_rect() turns it into a limited
 * rectangle, and both conversions start from that rectangle. The tree does not store which camera
 * is current: each camera carries a flag, and cameras find one another through a shared group.
 */
#include "engine/core/camera_2d.h"

#include "engine/core/scene_tree.h"

#include <algorithm>

namespace engine {

void Camera2D::_enter_tree() {
	add_to_group(GROUP);
	// Forgets the old smoothed position, so the first update after entering snaps to the node
	// instead of gliding in from where it was before.
	_smoothed_valid = false;
	if (_current) {
		make_current();
	}
}

void Camera2D::_process(double delta) { update_smoothing(delta); }

void Camera2D::make_current() {
	_current = true;
	if (SceneTree* tree = get_tree()) {
		for (Node* node : tree->get_nodes_in_group(GROUP)) {
			// Group members that are not cameras are passed over.
			if (auto* other = dynamic_cast<Camera2D*>(node); other && other != this) {
				other->_current = false;
			}
		}
	}
}

void Camera2D::clear_current() { _current = false; }

void Camera2D::set_limits(double left, double top, double right, double bottom) {
	limit_left = left;
	limit_top = top;
	limit_right = right;
	limit_bottom = bottom;
}

void Camera2D::reset_smoothing() {
	_smoothed = get_global_position();
	_smoothed_valid = true;
}

void Camera2D::update_smoothing(double delta) {
	Vector2 target = get_global_position();
	if (!smoothing_enabled || !_smoothed_valid) {
		_smoothed = target;
		_smoothed_valid = true;
		return;
	}
	// With speed 5 and a frame of 0.016 s the view covers 0.08 of the remaining distance. The
	// clamp makes a frame longer than 0.2 s land on the target instead of overshooting it.
	double weight = std::clamp(smoothing_speed * delta, 0.0, 1.0);
	_smoothed = _smoothed.lerp(target, weight);
}

Vector2 Camera2D::_view_position() const {
	return smoothing_enabled && _smoothed_valid ? _smoothed : get_global_position();
}

Rect2 Camera2D::get_screen_rect() const {
	Vector2 size = viewport_size * zoom;
	Rect2 rect(_view_position() - size * 0.5, size);
	// Right then left, bottom then top: a screen wider than the limits lines up with the left one.
	if (rect.end().x > limit_right) {
		// With limits 0 to 1000 and a width of 1920 this gives -920, and the left check then moves
		// it to 0. Swapping the two checks would line the screen up with the right limit.
		rect.position.x = limit_right - size.x;
	}
	if (rect.position.x < limit_left) {
		rect.position.x = limit_left;
	}
	if (rect.end().y > limit_bottom) {
		rect.position.y = limit_bottom - size.y;
	}
	if (rect.position.y < limit_top) {
		rect.position.y = limit_top;
	}
	rect.position += offset;
	return rect;
}

Transform2D Camera2D::get_canvas_transform() const {
	Rect2 rect = get_screen_rect();
	// A zoom of 0 on an axis gives scale 0 there, avoiding a division by zero.
	Vector2 scale(zoom.x != 0.0 ? 1.0 / zoom.x : 0.0, zoom.y != 0.0 ? 1.0 / zoom.y : 0.0);
	// The rectangle's corner maps to screen (0, 0). With zoom 2 and the corner at x = 100, world x
	// 300 becomes 300 * 0.5 - 50 = 100.
	return Transform2D(Vector2(scale.x, 0.0), Vector2(0.0, scale.y), -rect.position * scale);
}

Vector2 Camera2D::world_to_screen(Vector2 world) const { return get_canvas_transform().xform(world); }

Vector2 Camera2D::screen_to_world(Vector2 screen) const {
	Rect2 rect = get_screen_rect();
	// Inverse of the canvas transform for a non-zero zoom: with the corner at x = 100 and zoom 2,
	// screen x 100 gives 100 + 100 * 2 = 300.
	return rect.position + screen * zoom;
}

Camera2D* Camera2D::get_current(Node& any_node_in_tree) {
	SceneTree* tree = any_node_in_tree.get_tree();
	if (!tree) {
		return nullptr;
	}
	for (Node* node : tree->get_nodes_in_group(GROUP)) {
		if (auto* camera = dynamic_cast<Camera2D*>(node); camera && camera->_current) {
			return camera;
		}
	}
	return nullptr;
}

} // namespace engine
