#pragma once

#include "engine/core/math.h"
#include "engine/core/static_body_2d.h"

namespace game {

class ZoneData;

// Four invisible walls around the map, so that no body leaves it. Their
// inner faces lie on the map's borders, (0, 0) to (width, height) x 64; each
// wall is `collider_depth` thick and overlaps its neighbours at the corners.
// The scene puts the body on the obstacles layer.
class MyTileMapLimits final : public engine::StaticBody2D {
	ENGINE_NODE(MyTileMapLimits, engine::StaticBody2D)
public:
	int collider_depth = 4 * 64;

	// Builds the walls for the zone's (already scaled) width and height in
	// tiles; walls of an earlier call are replaced.
	void init(const ZoneData& zone);
	// One rectangle collision shape of that size centred on that point.
	void create_wall(engine::Vector2 center, engine::Vector2 size);
};

} // namespace game
