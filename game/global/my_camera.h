#pragma once

#include "engine/core/camera_2d.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <vector>

namespace game {

class Entity;

// The wave scene's camera. Follows the live players, never shows much
// beyond the map, centres an axis when the whole map fits along it, and in
// co-op zooms out so every live player stays in view and back in when they
// gather. When a co-op group is down to one live player it glides to that
// player over `snap_duration_secs` and from then on follows them like a
// solo camera. With `dynamic_camera_enabled` off (co-op only) it stays on
// the map's centre, zoomed to show the whole map.
//
// Zoom follows Camera2D: larger shows more; it never goes below 1.0 except
// for the locked co-op camera. Main owns it, calls `init` and fills `targets`.
class MyCamera : public engine::Camera2D {
	ENGINE_NODE(MyCamera, engine::Camera2D)
public:
	static constexpr double MIN_ZOOM = 1.0;

	bool dynamic_camera_enabled = true;
	double move_speed_factor = 0.98;  // share of the remaining distance covered per second
	double zoomed_in_fraction = 0.4;  // the players' box must be under this share of the screen to zoom in
	double zoom_in_speed_factor = 0.6;
	double zoomed_out_margin = 500.0; // pixels around the players' box when zooming out
	double zoom_out_speed_factor = 0.99;
	double snap_duration_secs = 3.0;

	// The players; dead ones are skipped. Set by Main when they are spawned.
	std::vector<engine::NodeRef<Entity>> targets;
	// The screen in world pixels at zoom 1 (the project's size, read at set-up).
	engine::Vector2 screen_size{1920.0, 1080.0};

	// `max_bounds` is the rectangle the view keeps to, `edge_size` the room
	// kept around the players. Snapped (solo behaviour) unless the run is co-op.
	void init(engine::Rect2 max_bounds, double edge_size);
	// The same with the run kind given.
	void init(engine::Rect2 max_bounds, double edge_size, bool coop);

	// One update of `dt` seconds: position, then zoom. Runs by itself every
	// frame while snapped and at the fixed rate otherwise.
	void update_camera(double dt);

	bool is_snapped() const { return _is_snapped; }
	double get_snap_progress() const { return _snap_progress; }
	engine::Rect2 get_max_bounds() const { return _max_bounds; }
	// The zoom that would show `rect` from the current view (see the .cpp).
	double get_zoom_needed_for(const engine::Rect2& rect) const;

	// 1 − (1 − f)^dt: the share of the way covered in dt seconds at f per second.
	static double smoothing_factor(double per_second_share, double dt);
	// 1 − (1 − p)^5: the eased glide progress.
	static double eased_snap(double progress);

protected:
	void _ready();
	void _process(double delta);
	void _physics_process(double delta);

private:
	bool _is_locked() const { return !dynamic_camera_enabled && _coop; }
	engine::Rect2 _camera_rect_at(engine::Vector2 centre) const;
	void _update_position(const std::vector<Entity*>& live, double dt);
	void _update_zoom(const std::vector<Entity*>& live, double dt);

	engine::Rect2 _max_bounds;
	double _edge_size = 0.0;
	bool _coop = false;
	bool _first_update = true;
	bool _is_snapped = false;
	double _snap_progress = 0.0;
	engine::Vector2 _snap_start_position;
	double _snap_start_zoom = 1.0;
};

} // namespace game
