#pragma once

#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/items/character_data.h"
#include "game/main/main.h"
#include "game/main/register_main_types.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "tests/support/test_paths.h"

#include "engine/core/class_db.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

namespace main_test {

constexpr double TICK = 1.0 / 60.0;

// The real wave scene file over the base zone and catalogue, headless, with
// both generators at fixed seeds. Tests build a run (`start_coop_hikers` or
// their own) and then `open` the scene, which has had one tick.
class MainSceneTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::register_game_types();
		services = &game::Services::reset_for_tests();
		const game::ContentErrors errors = game::load_base_catalogue(*services, loader);
		ASSERT_FALSE(errors.has_errors()) << errors.to_text();
		services->attach_resource_loader(&loader);
		services->attach_scene_tree(&tree);
		engine::global_rng().seed(1);
		game::utils().rng().seed(2);
	}
	void TearDown() override {
		services->attach_scene_tree(nullptr);
		services->attach_resource_loader(nullptr);
	}
	// Two hikers in a co-op run at `wave`, each with `max_health`.
	static void start_coop_hikers(int wave, int max_health) {
		auto& run = game::run_data();
		run.reset();
		run.set_player_count(2, true);
		run.is_coop_run = true;
		run.current_wave = wave;
		for (int i = 0; i < 2; ++i) {
			run.add_character(game::ItemService::get().find_character("character_hiker"), i);
			run.get_player_effects(i)["stat_max_hp"] = max_health;
		}
	}
	// The wave scene under the root; `as_current` makes it the tree's current scene.
	game::Main& open(bool as_current = false) {
		auto scene = loader.load_as<engine::PackedScene>("scenes/main.json");
		EXPECT_NE(scene, nullptr);
		game::Main& added = tree.root().add_child(scene->instantiate_as<game::Main>());
		if (as_current) {
			tree.set_current_scene(&added);
		}
		tree.step(TICK);
		return added;
	}

	engine::ResourceLoader loader{test::content_dir()};
	game::Services* services = nullptr;
	engine::SceneTree tree;
};

} // namespace main_test
