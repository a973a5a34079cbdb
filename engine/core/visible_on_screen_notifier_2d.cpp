#include "engine/core/visible_on_screen_notifier_2d.h"

#include "engine/core/camera_2d.h"

namespace engine {

void VisibleOnScreenNotifier2D::_process(double) { update_visibility(); }

void VisibleOnScreenNotifier2D::_exit_tree() {
	// Leaving the tree is leaving every screen; the next entry starts afresh.
	_on_screen = false;
	_camera = nullptr;
}

Camera2D* VisibleOnScreenNotifier2D::_find_camera() {
	Camera2D* camera = _camera.get();
	if (camera && camera->is_current() && camera->get_tree() == get_tree()) {
		return camera;
	}
	camera = Camera2D::get_current(*this);
	_camera = camera;
	return camera;
}

void VisibleOnScreenNotifier2D::update_visibility() {
	if (!is_inside_tree()) {
		return;
	}
	bool visible = true;
	if (Camera2D* camera = _find_camera()) {
		const Vector2 scale = get_global_transform().get_scale();
		const Vector2 origin = get_global_position();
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
