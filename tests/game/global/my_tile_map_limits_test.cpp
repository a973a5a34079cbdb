/*
 * Builds the border walls of a zone, works out from their shapes where the inner faces lie, and
 * then pushes a moving body into a corner to see that they hold it.
 */
#include "game/global/my_tile_map_limits.h"

#include "game/overlap/collision_layers.h"
#include "game/zones/zone_data.h"

#include "engine/core/character_body_2d.h"
#include "engine/core/class_db.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr double TICK = 1.0 / 60.0;

TEST(MyTileMapLimits, InnerFacesLieOnTheBordersAndKeepBodiesIn) {
	engine::register_core_types();
	engine::register_physics_types();
	engine::SceneTree tree;
	game::ZoneData zone;
	zone.width = 12;
	zone.height = 12;
	auto& limits = tree.root().add_child(std::make_unique<game::MyTileMapLimits>());
	limits.set_collision_layer(game::collision_layers::OBSTACLES);
	limits.init(zone);
	limits.init(zone); // a second call replaces the walls
	// Far-off starting values make a missing wall show up as a failed border check.
	double left = -1e9, right = 1e9, top = -1e9, bottom = 1e9;
	int walls = 0;
	for (engine::Node* child : limits.get_children()) {
		auto* shape = dynamic_cast<engine::CollisionShape2D*>(child);
		// No tick has run since the second init, so replaced walls may still be children awaiting
		// deletion.
		if (shape == nullptr || shape->is_queued_for_deletion()) {
			continue;
		}
		++walls;
		const engine::Vector2 c = shape->get_position();
		const engine::Vector2 half = shape->get_shape().size / 2.0;
		// The thin axis tells the kind of wall and the sign of its centre tells the side. The
		// inner face is half a thickness from the centre, towards the map.
		if (half.x < half.y) { // a side wall
			(c.x < 0 ? left : right) = c.x < 0 ? c.x + half.x : c.x - half.x;
		} else {
			(c.y < 0 ? top : bottom) = c.y < 0 ? c.y + half.y : c.y - half.y;
		}
	}
	EXPECT_EQ(walls, 4);
	EXPECT_DOUBLE_EQ(left, 0.0);
	// 12 tiles of 64.
	EXPECT_DOUBLE_EQ(right, 768.0);
	EXPECT_DOUBLE_EQ(top, 0.0);
	EXPECT_DOUBLE_EQ(bottom, 768.0);

	auto& body = tree.root().add_child(std::make_unique<engine::CharacterBody2D>());
	body.set_collision_mask(game::collision_layers::OBSTACLES);
	body.add_child(std::make_unique<engine::CollisionShape2D>(engine::Shape2D::circle(10.0)));
	body.set_position({700.0, 400.0});
	for (int i = 0; i < 120; ++i) {
		// Set anew for each step, as sliding may change it. It covers about 33 to the right, more
		// than the body's width of 20, and 5 upwards.
		body.velocity = {2000.0, -300.0};
		body.move_and_slide(TICK);
		tree.step(TICK);
	}
	EXPECT_LE(body.get_position().x, 768.0 - 10.0 + 0.5);
	EXPECT_GE(body.get_position().y, 10.0 - 0.5);
}

} // namespace
