#pragma once

#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/effect_behaviors/base_effect_behaviors.h"
#include "game/main/main.h"
#include "game/main/register_main_types.h"
#include "game/main/start_wave_options.h"
#include "game/projectiles/combat_nodes.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/ui/menus/global/game_theme.h"
#include "tests/support/test_paths.h"

#include "engine/core/class_db.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/sdl/sdl_context.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace wave_test {

constexpr double TICK = 1.0 / 60.0;

// The real wave scene over the base catalogue, as the program opens it with
// --start-wave: the game's theme on a 1920x1080 interface, combat nodes for
// the weapons, a run built by StartWaveOptions at a fixed seed.
class WaveSceneFixture : public ::testing::Test {
protected:
	void SetUp() override {
		game::register_game_types();
		services = &game::Services::reset_for_tests();
		const game::ContentErrors errors = game::load_base_catalogue(*services, loader);
		ASSERT_FALSE(errors.has_errors()) << errors.to_text();
		game::base_effect_behaviors::install(services->effect_behavior_service(), loader);
		services->weapon_service().set_node_hooks(std::make_unique<game::CombatNodes>());
		services->attach_resource_loader(&loader);
		services->attach_scene_tree(&tree);
		engine::PhysicsServer2D::of(tree);
		gui = &engine::Gui::install(tree, {.content_dir = test::content_dir(), .font_dir = {}, .viewport_size = {1920, 1080}});
		gui->set_default_theme(game::GameTheme::make(test::content_dir() + "/fonts"));
		engine::global_rng().seed(1);
		services->utils().seed_gameplay(7);
	}
	void TearDown() override {
		for (engine::Node* child : tree.root().get_children()) {
			tree.root().remove_child(*child);
		}
		services->attach_scene_tree(nullptr);
		services->attach_resource_loader(nullptr);
	}
	// A run at `wave` for `players` players, then the wave scene after one tick.
	game::Main& open(int wave, int players) {
		build_run(wave, players);
		return open_scene();
	}
	void build_run(int wave, int players) {
		game::StartWaveOptions options;
		options.wave = wave;
		options.players = players;
		const std::string error = options.build_run();
		EXPECT_EQ(error, "");
		game::run_data().invulnerable = invulnerable;
	}
	game::Main& open_scene() {
		auto scene = loader.load_as<engine::PackedScene>("scenes/main.json");
		EXPECT_NE(scene, nullptr);
		game::Main& main = tree.root().add_child(scene->instantiate_as<game::Main>());
		tree.set_current_scene(&main);
		tree.step(TICK);
		return main;
	}
	void run_for(double seconds) {
		for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
			tree.step(TICK);
		}
	}

	// Made by tests that draw; it outlives the tree, whose fonts it backs.
	std::unique_ptr<engine::SdlContext> sdl;
	engine::ResourceLoader loader{test::content_dir()};
	engine::SceneTree tree;
	game::Services* services = nullptr;
	engine::Gui* gui = nullptr;
	bool invulnerable = false; // the run's players take no damage
};

} // namespace wave_test
