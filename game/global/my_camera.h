#pragma once

#include "game/entities/entity.h"

#include "engine/core/camera_2d.h"
#include "engine/core/math.h"

#include <memory>

namespace game {

// The wave scene's view: held inside the map's bounds (plus a margin) and
// centred on its targets, the players. `dynamic_camera_enabled` lets it
// follow them; off, it stays where the last frame left it.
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
