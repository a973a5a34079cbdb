#pragma once

#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/ui/hud/register_hud_types.h"
#include "game/ui/menus/global/game_theme.h"
#include "game/ui/menus/global/register_global_menu_types.h"
#include "tests/support/test_paths.h"

#include "engine/core/class_db.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/sdl/sdl_context.h"
#include "engine/ui/gui.h"
#include "engine/ui/register_ui_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hud_test {

// A tree with the game's interface and theme, the real content folder, and a
// fresh run of `players` players.
class HudFixture : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		engine::register_core_types();
		engine::register_ui_types();
		game::register_global_menu_types();
		game::register_hud_types();
		game::Services::get().attach_resource_loader(&loader);
		game::Services::get().attach_scene_tree(&tree);
		gui = &engine::Gui::install(tree, {.content_dir = test::content_dir(), .font_dir = {}, .viewport_size = {1920, 1080}});
		gui->set_default_theme(game::GameTheme::make(test::content_dir() + "/fonts"));
		start_run(1);
	}

	void TearDown() override {
		for (engine::Node* child : tree.root().get_children()) {
			tree.root().remove_child(*child);
		}
		game::Services::get().attach_scene_tree(nullptr);
		game::Services::get().attach_resource_loader(nullptr);
	}

	void start_run(int players) {
		game::RunData& run = game::RunData::get();
		run.reset();
		run.set_player_count(players, true);
		run.is_coop_run = players > 1;
	}

	// The scene at `path` under the tree's root.
	engine::Node& open(const std::string& path) {
		auto scene = loader.load_as<engine::PackedScene>(path);
		EXPECT_NE(scene, nullptr) << path;
		if (!scene) {
			return tree.root();
		}
		return tree.root().add_child(scene->instantiate());
	}

	// Made by tests that draw; it outlives the tree, whose fonts it backs.
	std::unique_ptr<engine::SdlContext> sdl;
	engine::ResourceLoader loader{test::content_dir()};
	engine::SceneTree tree;
	engine::Gui* gui = nullptr;
};

} // namespace hud_test
