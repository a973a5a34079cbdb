/*
 * Turns the positions of the live players into one camera position and zoom per update. Rendered
 * frames drive a snapped camera and physics steps an unsnapped one; both handlers test the same
 * flag, so a change of mode also changes the clock. Position comes before zoom, because the zoom
 * is measured from the view just moved and follows the glide progress that the move advances.
 */
#include "game/global/my_camera.h"

#include "game/entities/entity.h"
#include "game/singletons/run_data.h"
#include "game/singletons/utils.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
using engine::Rect2;
using engine::Vector2;

// The part of `a` inside `b`; an empty rectangle at `a`'s corner when apart.
Rect2 clip(const Rect2& a, const Rect2& b) {
	double left = std::max(a.position.x, b.position.x), top = std::max(a.position.y, b.position.y);
	double right = std::min(a.end().x, b.end().x), bottom = std::min(a.end().y, b.end().y);
	return Rect2(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
}

bool encloses(const Rect2& outer, const Rect2& inner) {
	return inner.position.x >= outer.position.x && inner.position.y >= outer.position.y &&
		   inner.end().x <= outer.end().x && inner.end().y <= outer.end().y;
}

// Needs at least one entity. The box starts at the first position, since starting from a default
// rectangle would stretch it to the origin.
Rect2 box_of(const std::vector<Entity*>& live) {
	Rect2 box(live.front()->get_global_position(), Vector2());
	for (const Entity* entity : live) {
		box = box.expand(entity->get_global_position());
	}
	return box;
}
} // namespace

// The result does not depend on how time is sliced: at 0.98, two half-second steps each leave
// about 0.141 of the way, and 0.141 squared is the 0.02 that one full second leaves.
double MyCamera::smoothing_factor(double per_second_share, double dt) {
	return 1.0 - std::pow(1.0 - std::clamp(per_second_share, 0.0, 1.0), dt);
}

double MyCamera::eased_snap(double progress) { return 1.0 - std::pow(1.0 - std::clamp(progress, 0.0, 1.0), 5.0); }

void MyCamera::_ready() {
	Utils& utils = Utils::get();
	screen_size = Vector2(utils.project_width, utils.project_height);
}

void MyCamera::init(Rect2 max_bounds, double edge_size) { init(max_bounds, edge_size, RunData::get().is_coop_run); }

void MyCamera::init(Rect2 max_bounds, double edge_size, bool coop) {
	_max_bounds = max_bounds;
	_edge_size = edge_size;
	_coop = coop;
	_is_snapped = !coop;
}

void MyCamera::_process(double delta) {
	if (_is_snapped) {
		update_camera(delta);
	}
}

void MyCamera::_physics_process(double delta) {
	if (!_is_snapped) {
		update_camera(delta);
	}
}

void MyCamera::update_camera(double dt) {
	std::vector<Entity*> live;
	for (const engine::NodeRef<Entity>& target : targets) {
		if (Entity* entity = target.get(); entity && !entity->dead) {
			live.push_back(entity);
		}
	}
	// With nobody alive the view holds still. The averaging and `box_of` below rely on a non-empty
	// list.
	if (live.empty()) {
		return;
	}
	_update_position(live, dt);
	_update_zoom(live, dt);
	_first_update = false;
}

Rect2 MyCamera::_camera_rect_at(Vector2 centre) const {
	Vector2 size = screen_size * zoom;
	return Rect2(centre - size * 0.5, size);
}

double MyCamera::get_zoom_needed_for(const Rect2& rect) const {
	Rect2 camera = clip(_camera_rect_at(get_global_position()), _max_bounds);
	// Sticking out counts as positive and spare room as negative, and the worse side wins. At zoom
	// 1, a view over x 0..1920 and a rect over 100..2112 give max(-100, 192) / 1920 = 0.1, so 1.1
	// on this axis.
	double horizontal = std::max(camera.position.x - rect.position.x, rect.end().x - camera.end().x) / screen_size.x;
	double vertical = std::max(camera.position.y - rect.position.y, rect.end().y - camera.end().y) / screen_size.y;
	return std::max(zoom.x + horizontal, zoom.y + vertical);
}

void MyCamera::_update_position(const std::vector<Entity*>& live, double dt) {
	if (_is_locked()) {
		set_global_position(_max_bounds.get_center());
		return;
	}
	Vector2 average;
	for (const Entity* entity : live) {
		average += entity->get_global_position();
	}
	average = average / static_cast<double>(live.size());

	// Pull the view back inside the bounds on every side it passes.
	Rect2 view = _camera_rect_at(average);
	Vector2 offset;
	if (view.position.x < _max_bounds.position.x) {
		offset.x += _max_bounds.position.x - view.position.x;
	}
	if (view.end().x > _max_bounds.end().x) {
		offset.x -= view.end().x - _max_bounds.end().x;
	}
	if (view.position.y < _max_bounds.position.y) {
		offset.y += _max_bounds.position.y - view.position.y;
	}
	if (view.end().y > _max_bounds.end().y) {
		offset.y -= view.end().y - _max_bounds.end().y;
	}
	Vector2 target = average + offset;
	// A view larger than the map passes both edges, and the two corrections then add up to twice
	// the shift needed, so such an axis is centred outright.
	bool both_x = _max_bounds.size.x <= zoom.x * screen_size.x || _max_bounds.size.x <= screen_size.x;
	bool both_y = _max_bounds.size.y <= zoom.y * screen_size.y || _max_bounds.size.y <= screen_size.y;
	if (both_x) {
		target.x = _max_bounds.get_center().x;
	}
	if (both_y) {
		target.y = _max_bounds.get_center().y;
	}

	if (_first_update || _is_snapped) {
		set_global_position(target);
	} else if (live.size() == 1) {
		// The start is captured before progress leaves 0 and then stays fixed, so the easing runs
		// from one origin even while the target moves.
		if (_snap_progress <= 0.0) {
			_snap_start_position = get_global_position();
			_snap_start_zoom = zoom.x;
		}
		_snap_progress = std::min(1.0, _snap_progress + dt / snap_duration_secs);
		// Sixty ticks a second of 1/60 s each add up to a hair under a whole glide.
		if (_snap_progress >= 1.0 - 1e-9) {
			_snap_progress = 1.0;
			_is_snapped = true;
		}
		set_global_position(_snap_start_position.lerp(target, eased_snap(_snap_progress)));
	} else {
		set_global_position(get_global_position().lerp(target, smoothing_factor(move_speed_factor, dt)));
	}
}

void MyCamera::_update_zoom(const std::vector<Entity*>& live, double dt) {
	// Once a glide has begun it alone decides the zoom, ending at exactly `MIN_ZOOM` when progress
	// reaches 1.
	if (_snap_progress > 0.0) {
		double z = engine::lerp(_snap_start_zoom, MIN_ZOOM, eased_snap(_snap_progress));
		zoom = Vector2(z, z);
		return;
	}
	if (_is_locked()) {
		double z = get_zoom_needed_for(_max_bounds);
		zoom = Vector2(z, z);
		return;
	}
	Rect2 players = box_of(live);
	Rect2 near = clip(players.grow(_edge_size / zoom.x), _max_bounds);
	double zoom_in = get_zoom_needed_for(near);
	// A player box outside the view is answered at once, without smoothing; the half-unit slack
	// absorbs rounding.
	if (!encloses(_camera_rect_at(get_global_position()).grow(0.5), near)) {
		double z = std::max(MIN_ZOOM, zoom_in);
		zoom = Vector2(z, z);
		return;
	}
	Rect2 far = clip(players.grow(zoomed_out_margin), _max_bounds);
	double zoom_out = get_zoom_needed_for(far);
	// Both axes must be small, margin included: at 1920 by 1080 and 0.4, under 768 by 432.
	bool gathered = near.size.x < zoomed_in_fraction * screen_size.x && near.size.y < zoomed_in_fraction * screen_size.y;
	double goal = std::max(MIN_ZOOM, gathered ? zoom_in : zoom_out);
	double factor = smoothing_factor(gathered ? zoom_in_speed_factor : zoom_out_speed_factor, dt);
	double z = engine::lerp(zoom.x, goal, factor);
	zoom = Vector2(z, z);
}

} // namespace game
