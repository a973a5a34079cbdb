/*
 * Replaces the body's collision shapes with four rectangles placed just outside the zone's
 * borders, converting its size from tiles to pixels first.
 */
#include "game/global/my_tile_map_limits.h"

#include "game/singletons/utils.h"
#include "game/zones/zone_data.h"

#include "engine/core/collision_shape_2d.h"
#include "engine/core/shape_2d.h"

#include <memory>

namespace game {

void MyTileMapLimits::init(const ZoneData& zone) {
	for (engine::Node* child : get_children()) {
		if (dynamic_cast<engine::CollisionShape2D*>(child) != nullptr) {
			remove_child(*child);
		}
	}
	const double width = zone.width * static_cast<double>(Utils::TILE_SIZE);
	const double height = zone.height * static_cast<double>(Utils::TILE_SIZE);
	const double depth = collider_depth;
	const double half = depth / 2.0;
	// Centres sit half a depth outside the border. For 10 x 8 tiles of 64 pixels and a depth of
	// 256, this left wall is centred on (-128, 256) and covers x from -256 to 0 and y from -128 to
	// 640.
	create_wall({-half, height / 2.0}, {depth, height + depth});
	create_wall({width + half, height / 2.0}, {depth, height + depth});
	create_wall({width / 2.0, -half}, {width + depth, depth});
	create_wall({width / 2.0, height + half}, {width + depth, depth});
}

void MyTileMapLimits::create_wall(engine::Vector2 center, engine::Vector2 size) {
	auto& shape = add_child(std::make_unique<engine::CollisionShape2D>(engine::Shape2D::rectangle(size)));
	shape.set_position(center);
}

} // namespace game
