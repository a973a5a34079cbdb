#include "game/dev_scene.h"

#include "game/app.h"
#include "game/dev_scene_options.h"
#include "game/singletons/coop_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/utils.h"
#include "game/ui/menus/global/focus_emulator.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/control.h"
#include "engine/ui/focus_context.h"
#include "engine/ui/gui.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view GALLERY = "scenes/dev/ui_gallery.json";

game::App::Options gallery_options(int players, std::vector<std::string_view> extra = {}) {
	std::vector<std::string_view> args = {"--headless", "--dev-scene", GALLERY, "--frames", "12"};
	const std::string count = std::to_string(players);
	args.push_back("--dev-players");
	args.push_back(count);
	args.insert(args.end(), extra.begin(), extra.end());
	game::App::CommandLine line = game::App::parse_command_line(args);
	EXPECT_EQ(line.error, "");
	static const test::TempDir saves;
	line.options.save_dir = saves.path().string();
	line.options.content_dir = test::content_dir();
	return line.options;
}

TEST(DevSceneOptions, ParsesAndChecksTheDeveloperStart) {
	struct Case {
		std::vector<std::string_view> args;
		std::string error_fragment; // empty: accepted
	};
	const Case cases[] = {
			{{"--dev-scene", GALLERY, "--dev-players", "4", "--dev-seed", "77"}, ""},
			{{"--dev-scene", GALLERY, "--dev-press", "1:ui_down,4:ui_accept", "--dev-players", "4"}, ""},
			{{"--dev-scene", GALLERY, "--dev-players", "0"}, "1 to 4 players, not '0'"},
			{{"--dev-scene", GALLERY, "--dev-players", "5"}, "1 to 4 players, not '5'"},
			{{"--dev-scene", GALLERY, "--dev-players", "two"}, "not 'two'"},
			{{"--dev-scene", GALLERY, "--dev-seed", "-1"}, "--dev-seed wants"},
			{{"--dev-scene", GALLERY, "--dev-press", "5:ui_down"}, "--dev-press wants"},
			{{"--dev-scene", GALLERY, "--dev-press", "2:ui_down"}, "names player 2 of 1"},
			{{"--dev-scene", "scenes/dev/none.json"}, "no scene file 'scenes/dev/none.json'"},
			{{"--dev-scene"}, "--dev-scene needs a value"},
			{{"--dev-players", "2"}, "need --dev-scene"},
			{{"--dev-scene", GALLERY, "--screenshot", "/tmp/a.png"}, "--screenshot needs --frames"},
			{{"--window-size", "960x"}, "--window-size wants"},
	};
	for (const Case& c : cases) {
		std::string joined;
		for (std::string_view arg : c.args) {
			joined += std::string(arg) + " ";
		}
		SCOPED_TRACE(joined);
		game::App::CommandLine line = game::App::parse_command_line(c.args);
		std::string error = line.error;
		if (error.empty()) {
			error = line.options.dev.check(test::content_dir(), line.options.frames);
		}
		if (c.error_fragment.empty()) {
			EXPECT_EQ(error, "");
		} else {
			EXPECT_NE(error.find(c.error_fragment), std::string::npos) << error;
		}
	}
	game::App::CommandLine sized = game::App::parse_command_line({"--window-size", "960x540"});
	EXPECT_EQ(sized.options.window_width, 960);
	EXPECT_EQ(sized.options.window_height, 540);
	EXPECT_NE(game::App::usage().find("--dev-scene PATH"), std::string::npos);
}

TEST(DevSceneOptions, AWrongPathOrCountEndsWithStatusTwo) {
	engine::LogCapture log;
	const char* bad_path[] = {"arena", "--headless", "--dev-scene", "scenes/dev/none.json"};
	EXPECT_EQ(game::App::run_command_line(4, bad_path), 2);
	const char* bad_count[] = {"arena", "--headless", "--dev-scene", "scenes/dev/ui_gallery.json", "--dev-players", "9"};
	EXPECT_EQ(game::App::run_command_line(6, bad_count), 2);
}

TEST(DevScene, OpensTheGalleryInACoopRunWithOneCursorPerPlayer) {
	engine::LogCapture log;
	game::App app(gallery_options(4, {"--dev-press", "2:ui_down,3:ui_down,3:ui_down"}));
	ASSERT_EQ(app.run(), 0);
	engine::Node* scene = app.tree().current_scene();
	ASSERT_NE(scene, nullptr);
	EXPECT_EQ(scene->get_name(), "UiGallery");
	game::RunData& run = game::RunData::get();
	EXPECT_TRUE(run.is_coop_run);
	ASSERT_EQ(game::CoopService::get().connected_players().size(), 4u);
	EXPECT_FALSE(game::CoopService::get().is_player_using_gamepad(0));
	EXPECT_TRUE(game::CoopService::get().is_player_using_gamepad(3));
	const char* expected[] = {"Play", "Long", "Toggle", "Play"};
	for (int player = 0; player < 4; ++player) {
		SCOPED_TRACE(player);
		EXPECT_NE(run.get_player_character(player), nullptr);
		EXPECT_EQ(run.get_player_weapons(player).size(), 1u);
		EXPECT_GT(run.get_player_gold(player), 0);
		auto* emulator = dynamic_cast<game::FocusEmulator*>(game::Utils::get().get_focus_emulator(player, scene));
		ASSERT_NE(emulator, nullptr);
		engine::Control* focused = emulator->get_focused_control();
		ASSERT_NE(focused, nullptr);
		EXPECT_EQ(focused->get_name(), expected[player]);
		EXPECT_TRUE(scene->get_node_or_null("Page/Rows/Players/Player" + std::to_string(player + 1))->is_ancestor_of(*focused));
	}
	EXPECT_FALSE(log.contains("Focus base not found"));
}

TEST(DevScene, ASoloRunUsesTheOrdinaryFocus) {
	engine::LogCapture log;
	game::App app(gallery_options(1, {"--dev-seed", "5"}));
	ASSERT_EQ(app.run(), 0);
	EXPECT_FALSE(game::RunData::get().is_coop_run);
	engine::Control* focused = engine::Gui::of(app.tree())->default_focus().get_focused();
	ASSERT_NE(focused, nullptr);
	EXPECT_EQ(focused->get_name(), "Play");
}

} // namespace
