#pragma once

#include "game/entities/entity.h"

#include "engine/core/camera_2d.h"
#include "engine/core/math.h"

#include <memory>

namespace game {

// The wave scene's view: held inside the map's bounds (plus a margin) and
// centred on its targets, the living players. `dynamic_camera_enabled` is
// the co-op setting of a view that moves with the players rather than
// staying locked (the pause menu's "lock co-op camera" turns it off).
class MyCamera : public engine::Camera2D {
	ENGINE_NODE(MyCamera, engine::Camera2D)
public:
	bool dynamic_camera_enabled = true;
	std::shared_ptr<const Entity::PlayerList> targets;

	// The limits become `bounds`; `margin` is how far past the map it may show.
	void init(const engine::Rect2& bounds, double margin);
	const engine::Rect2& get_bounds() const { return _bounds; }
	double get_margin() const { return _margin; }

protected:
	void _process(double delta);

private:
	engine::Rect2 _bounds;
	double _margin = 0.0;
};

} // namespace game
