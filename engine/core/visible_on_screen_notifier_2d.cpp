#include "engine/core/visible_on_screen_notifier_2d.h"

#include "engine/core/camera_2d.h"

namespace engine {

void VisibleOnScreenNotifier2D::_process(double) { update_visibility(); }

void VisibleOnScreenNotifier2D::_exit_tree() {
	// Leaving the tree is leaving every screen; the next entry starts afresh.
	_on_screen = false;
}

namespace {

// The current camera found last, shared by every notifier: a tree has one
// current camera at a time (making one current clears the others), so the
// camera found for one notifier of a tree is the one each of them would
// find, and thousands of notifiers check one handle instead of one each.
NodeRef<Camera2D>& last_camera() {
	static NodeRef<Camera2D> camera;
	return camera;
}

} // namespace

Camera2D* VisibleOnScreenNotifier2D::_find_camera() {
	NodeRef<Camera2D>& last = last_camera();
	Camera2D* camera = last.get();
	if (camera && camera->is_current() && camera->get_tree() == get_tree()) {
		return camera;
	}
	camera = Camera2D::get_current(*this);
	if (camera) {
		last = camera;
	}
	return camera;
}

void VisibleOnScreenNotifier2D::update_visibility() {
	if (!is_inside_tree()) {
		return;
	}
	bool visible = true;
	if (Camera2D* camera = _find_camera()) {
		Vector2 scale;
		const Vector2 origin = get_global_position_and_scale(scale);
		Rect2 world(origin + rect.position * scale, rect.size * scale);
		if (world.size.x < 0.0) {
			world.position.x += world.size.x;
			world.size.x = -world.size.x;
		}
		if (world.size.y < 0.0) {
			world.position.y += world.size.y;
			world.size.y = -world.size.y;
		}
		const Rect2 screen = camera->get_screen_rect();
		visible = world.intersects(screen) || screen.has_point(origin);
	}
	if (visible == _on_screen) {
		return;
	}
	_on_screen = visible;
	if (visible) {
		screen_entered.emit();
	} else {
		screen_exited.emit();
	}
}

} // namespace engine
