// The floor, a burst and the vignette drawn together off-screen, written as a PNG.
#include "game/global/my_camera.h"
#include "game/global/my_tile_map.h"
#include "game/particles/my_particles.h"
#include "game/singletons/utils.h"
#include "game/visual_effects/damage_vignette.h"
#include "tests/support/test_paths.h"

#include "engine/core/canvas_layer.h"
#include "engine/core/scene_tree.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/sdl_context.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {
using engine::Rgba8;

constexpr Rgba8 CLEAR{0, 0, 0, 255};

TEST(ArenaViewRender, FloorWithItsRimUnderABurstAndTheVignette) {
	engine::SdlContext sdl{{.headless = true}};
	auto target = engine::Offscreen::create({960, 540});
	ASSERT_NE(target, nullptr);
	auto renderer = std::make_unique<engine::Renderer>(target->renderer(),
			engine::Renderer::Options{.content_dir = test::content_dir(), .logical_size = {960, 540}, .clear_colour = CLEAR});
	engine::SceneTree tree;
	game::Utils::get().rng().seed(7);

	auto& floor = tree.root().add_child(std::make_unique<game::MyTileMap>());
	floor.set_floor_texture("art/entities/floor/ash_tiles.svg");
	floor.set_outline_color(engine::Color::from_html("#9a9a9a"));
	floor.init(12, 6);

	auto& camera = tree.root().add_child(std::make_unique<game::MyCamera>());
	camera.screen_size = {960, 540};
	camera.make_current();
	camera.set_position({384, 192}); // the floor's centre

	auto& burst = tree.root().add_child(std::make_unique<game::MyParticles>());
	burst.texture = "art/entities/effects/gold_burst_particle.svg";
	burst.amount = 40;
	burst.explosiveness = 1.0;
	burst.initial_velocity_min = burst.initial_velocity_max = 600.0;
	burst.spread = 180.0;
	burst.scale_amount_min = burst.scale_amount_max = 3.0;
	burst.color = engine::Color(1, 0.85, 0.2, 1);
	burst.set_position({384, 192});
	burst.advance(1.0 / 60.0);
	burst.advance(0.1);

	auto& layer = tree.root().add_child(std::make_unique<engine::CanvasLayer>());
	game::Utils::get().project_width = 960;
	game::Utils::get().project_height = 540;
	auto& vignette = layer.add_child(std::make_unique<game::DamageVignette>());
	vignette.update_from_hp(10, 100);

	renderer->draw_tree(tree);
	std::filesystem::create_directories(test::output_dir());
	EXPECT_TRUE(target->save_png(test::output_dir() + "/arena_view_floor.png"));

	// The floor's base colour in the middle; the lighter rim beyond its left edge (x = 0 - 32 px on screen).
	Rgba8 middle = target->pixel(480, 300);
	EXPECT_NEAR(middle.r, 0x2b, 8);
	Rgba8 rim = target->pixel(96 - 32, 270);
	EXPECT_GT(rim.r, 0x50);
	// Beyond the rim nothing is drawn but the vignette over black (the
	// picture's own alpha is not shown, and the blitter rounds it).
	const Rgba8 beyond = target->pixel(5, 5);
	EXPECT_EQ(beyond.r, CLEAR.r);
	EXPECT_EQ(beyond.g, CLEAR.g);
	EXPECT_EQ(beyond.b, CLEAR.b);
	// The rim darker in the screen's corner than at the top's middle: the vignette at low health.
	EXPECT_LT(target->pixel(40, 20).r + 20, target->pixel(480, 40).r);
	EXPECT_GE(renderer->stats().batches, 1);
}

} // namespace
