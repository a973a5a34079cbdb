/*
 * Registers the widget types, loads and builds every scene in two UI folders, and then looks
 * inside the gallery scene to see that the values stored there reached its emulator and carousel
 * nodes.
 */
#include "game/ui/menus/global/register_global_menu_types.h"

#include "game/ui/menus/global/carousel.h"
#include "game/ui/menus/global/focus_emulator.h"
#include "tests/game/ui/menus/global/menu_fixture.h"

#include "engine/core/class_db.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"
#include "engine/ui/register_ui_types.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using RegisterGlobalMenuTypesTest = test::MenuFixture;

TEST_F(RegisterGlobalMenuTypesTest, EveryWidgetSceneAndTheGalleryLoadAndBuild) {
	// The scenes contain nodes of these types, so registration has to come before the first one is
	// built.
	engine::register_core_types();
	engine::register_ui_types();
	game::register_global_menu_types();
	game::register_global_menu_types(); // a second call changes nothing
	engine::ResourceLoader loader(test::content_dir());
	int scenes = 0;
	for (const char* folder : {"scenes/ui/global", "scenes/dev"}) {
		// Every entry in the folders is loaded, so a file there that is not a scene fails the
		// test.
		for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(test::content_dir()) / folder)) {
			const std::string path = std::string(folder) + "/" + entry.path().filename().string();
			SCOPED_TRACE(path);
			std::string error;
			auto scene = loader.load_as<engine::PackedScene>(path, &error);
			ASSERT_NE(scene, nullptr) << error;
			EXPECT_NE(scene->instantiate(), nullptr);
			++scenes;
		}
	}
	// Without a minimum, the loop would pass on empty folders.
	EXPECT_GE(scenes, 6);
	auto gallery = loader.load_as<engine::PackedScene>("scenes/dev/ui_gallery.json")->instantiate();
	auto* emulator = gallery->get_node<game::FocusEmulator>("FocusEmulator3");
	ASSERT_NE(emulator, nullptr);
	// Names count from 1, so FocusEmulator3 and Player3 both stand for player index 2.
	EXPECT_EQ(emulator->get_player_index(), 2);
	ASSERT_EQ(emulator->focus_base_data.size(), 2u);
	EXPECT_TRUE(emulator->focus_base_data[0]->apply_player_color);
	auto* carousel = gallery->get_node<game::Carousel>("Page/Rows/Players/Player3/Column/Carousel");
	ASSERT_NE(carousel, nullptr);
	EXPECT_EQ(carousel->get_player_index(), 2);
	EXPECT_FALSE(log.contains("FocusEmulator:"));
}

} // namespace
