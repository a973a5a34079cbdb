/*
 * Checks the developer start from the command line to the running game. The first tests feed
 * arguments to the parser and look at the error text or the exit status. The others build options
 * with `gallery_options`, run the app headless for a few frames on the gallery scene, and then
 * read the outcome from the scene tree, the run data and the other services. The app must still be
 * alive when its tree is read, and tests that run it more than once reset the services in between.
 */
#include "game/dev_scene.h"

#include "game/app.h"
#include "game/dev_scene_options.h"
#include "game/items/run_entry.h"
#include "game/singletons/coop_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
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

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view GALLERY = "scenes/dev/ui_gallery.json";

// Builds the options through the real parser, so the app tests depend on the same argument rules
// as a player's command line. The 12 frames make `run` return by itself, and `extra` is appended
// after the fixed arguments.
game::App::Options gallery_options(int players, std::vector<std::string_view> extra = {}) {
	std::vector<std::string_view> args = {"--headless", "--dev-scene", GALLERY, "--frames", "12"};
	// Kept in a named string because `args` holds only views; a view of a temporary would dangle
	// before the parser reads it.
	const std::string count = std::to_string(players);
	args.push_back("--dev-players");
	args.push_back(count);
	args.insert(args.end(), extra.begin(), extra.end());
	game::App::CommandLine line = game::App::parse_command_line(args);
	// EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
	// a value.
	EXPECT_EQ(line.error, "");
	// Static, so the directory outlives this call and is still there while the app runs. All calls
	// share the one directory.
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
	// Options are given both as two arguments and with an equals sign. The player count defaults
	// to 1, which is why pressing for player 2 without --dev-players is refused as "player 2 of
	// 1", while a press for player 4 passes once 4 players are asked for. An option in the place
	// of a value, as in --dev-scene --headless, counts as a missing value.
	const Case cases[] = {
			{{"--dev-scene", GALLERY, "--dev-players", "4", "--seed", "77"}, ""},
			{{"--dev-scene=scenes/dev/ui_gallery.json", "--dev-players=4", "--start-wave=20"}, ""},
			{{"--dev-scene", GALLERY, "--dev-press", "1:ui_down,4:ui_accept", "--dev-players", "4"}, ""},
			{{"--dev-scene", GALLERY, "--dev-players", "0"}, "1 to 4 players, not '0'"},
			{{"--dev-scene", GALLERY, "--dev-players", "5"}, "1 to 4 players, not '5'"},
			{{"--dev-scene", GALLERY, "--dev-players", "two"}, "not 'two'"},
			{{"--dev-scene", GALLERY, "--dev-seed", "3"}, "unknown argument '--dev-seed'"},
			{{"--dev-scene", GALLERY, "--seed=-1"}, "--seed wants"},
			{{"--dev-scene", GALLERY, "--start-wave", "0"}, "--start-wave wants a wave number of 1 or more, not '0'"},
			{{"--dev-scene", GALLERY, "--start-wave=2.5"}, "--start-wave wants"},
			{{"--dev-scene", GALLERY, "--start-wave"}, "--start-wave needs a value"},
			{{"--start-wave", "3"}, ""}, // a wave of a run of its own
			{{"--start-wave", "3", "--character=character_bull", "--dev-players", "2", "--difficulty=5"}, ""},
			{{"--start-wave", "3", "--difficulty", "6"}, "--difficulty wants 0 to 5, not '6'"},
			{{"--start-wave", "3", "--dev-players=0"}, "--dev-players wants 1 to 4 players, not '0'"},
			{{"--start-wave", "3", "--players=2"}, ""},
			{{"--start-wave", "3", "--players=5"}, "--players wants 1 to 4 players, not '5'"},
			{{"--start-wave", "1001"}, "--start-wave wants a wave from 1 to 1000"},
			{{"--weapon", "weapon_knife"}, "go with --start-wave"},
			{{"--dev-scene", GALLERY, "--character=character_bull"}, "without --dev-scene"},
			{{"--dev-scene", GALLERY, "--dev-press", "5:ui_down"}, "--dev-press wants"},
			{{"--dev-scene", GALLERY, "--dev-press", "2:ui_down"}, "names player 2 of 1"},
			{{"--dev-scene", "scenes/dev/none.json"}, "no scene file 'scenes/dev/none.json'"},
			{{"--dev-scene"}, "--dev-scene needs a value"},
			{{"--dev-scene", "--headless"}, "--dev-scene needs a value"},
			{{"--dev-players", "2"}, "need --dev-scene"},
			{{"--dev-scene", GALLERY, "--screenshot", "/tmp/a.png"}, "--screenshot needs --frames"},
			{{"--dev-scene", GALLERY, "--screenshot", "/tmp/a.png", "--frames", "0"}, "--screenshot needs --frames"},
			{{"--dev-scene", GALLERY, "--screenshot=/tmp/a.png", "--frames=30"}, ""},
			{{"--dev-scene", GALLERY, "--screenshot=/tmp/a.png", "--screenshot-at=1.5"}, ""},
			{{"--screenshot=/tmp/a.png", "--screenshot-at", "0"}, ""},
			{{"--screenshot=/tmp/a.png", "--screenshot-at=1", "--frames=9"}, "not both"},
			{{"--screenshot=/tmp/a.png", "--frames=9", "--headless"}, "--screenshot needs a window"},
			{{"--screenshot-at=2"}, "--screenshot-at needs --screenshot"},
			{{"--screenshot=/tmp/a.png", "--screenshot-at=-1"}, "--screenshot-at wants seconds of 0 or more, not '-1'"},
			{{"--screenshot=/tmp/a.png", "--screenshot-at=soon"}, "not 'soon'"},
			{{"--window-size", "960x"}, "--window-size wants"},
	};
	for (const Case& c : cases) {
		std::string joined;
		for (std::string_view arg : c.args) {
			joined += std::string(arg) + " ";
		}
		SCOPED_TRACE(joined);
		const std::string error = game::App::parse_command_line(c.args).error;
		// An empty fragment needs its own comparison: searching for an empty string succeeds in
		// any text, so an unexpected error would go unnoticed.
		if (c.error_fragment.empty()) {
			EXPECT_EQ(error, "");
		} else {
			EXPECT_NE(error.find(c.error_fragment), std::string::npos) << error;
		}
	}
	// The width is the number before the x and the height the one after it; the table above shows
	// that "960x" alone is refused.
	game::App::CommandLine sized = game::App::parse_command_line({"--window-size", "960x540"});
	EXPECT_EQ(sized.options.window_width, 960);
	EXPECT_EQ(sized.options.window_height, 540);
	for (const char* option : {"--dev-scene PATH", "--dev-players N", "--start-wave N", "--dev-press",
				 "--screenshot FILE", "--screenshot-at SECONDS", "--setting KEY=VALUE"}) {
		EXPECT_NE(game::App::usage().find(option), std::string::npos) << option;
	}
	// The parser rejects --dev-seed as unknown, so the help text must not offer it.
	EXPECT_EQ(game::App::usage().find("--dev-seed"), std::string::npos);
}

TEST(DevSceneOptions, AWrongPathOrCountEndsWithStatusTwo) {
	engine::LogCapture log;
	// The first element stands for the program name, and the count passed to `run_command_line`
	// includes it: 4 here and 6 below.
	const char* bad_path[] = {"arena", "--headless", "--dev-scene", "scenes/dev/none.json"};
	EXPECT_EQ(game::App::run_command_line(4, bad_path), 2);
	const char* bad_count[] = {"arena", "--headless", "--dev-scene", "scenes/dev/ui_gallery.json", "--dev-players", "9"};
	EXPECT_EQ(game::App::run_command_line(6, bad_count), 2);
}

TEST(DevScene, OpensTheGalleryInACoopRunWithOneCursorPerPlayer) {
	engine::LogCapture log;
	// --dev-press counts players from 1, while the services below count from 0. Player 2 presses
	// down once and player 3 twice; players 1 and 4 press nothing.
	game::App app(gallery_options(4, {"--dev-press", "2:ui_down,3:ui_down,3:ui_down"}));
	ASSERT_EQ(app.run(), 0);
	engine::Node* scene = app.tree().current_scene();
	ASSERT_NE(scene, nullptr);
	EXPECT_EQ(scene->get_name(), "UiGallery");
	game::RunData& run = game::RunData::get();
	EXPECT_TRUE(run.is_coop_run);
	ASSERT_EQ(game::CoopService::get().connected_players().size(), 4u);
	// The first player is on the keyboard side and the last on a gamepad, so the run covers both
	// kinds of input.
	EXPECT_FALSE(game::CoopService::get().is_player_using_gamepad(0));
	EXPECT_TRUE(game::CoopService::get().is_player_using_gamepad(3));
	// Each cursor starts on "Play" and moves one control per press: one press reaches "Long", two
	// reach "Toggle". The unmoved first and last cursors show that a press moves only its own
	// player's cursor.
	const char* expected[] = {"Play", "Long", "Toggle", "Play"};
	for (int player = 0; player < 4; ++player) {
		SCOPED_TRACE(player);
		EXPECT_NE(run.get_player_character(player), nullptr);
		EXPECT_EQ(run.get_player_weapons(player).size(), 1u);
		EXPECT_GT(run.get_player_gold(player), 0);
		// In a coop run each player's focus is held by an emulator of their own, not by the Gui's
		// default focus that the solo test reads.
		auto* emulator = dynamic_cast<game::FocusEmulator*>(game::Utils::get().get_focus_emulator(player, scene));
		ASSERT_NE(emulator, nullptr);
		engine::Control* focused = emulator->get_focused_control();
		ASSERT_NE(focused, nullptr);
		EXPECT_EQ(focused->get_name(), expected[player]);
		// The control names repeat between players, so the name alone does not show whose control
		// has the focus. Index 0 must be inside "Player1", index 3 inside "Player4".
		EXPECT_TRUE(scene->get_node_or_null("Page/Rows/Players/Player" + std::to_string(player + 1))->is_ancestor_of(*focused));
	}
	EXPECT_FALSE(log.contains("Focus base not found"));
}

TEST(DevScene, ASoloRunUsesTheOrdinaryFocus) {
	engine::LogCapture log;
	game::App app(gallery_options(1, {"--seed", "5"}));
	ASSERT_EQ(app.run(), 0);
	EXPECT_FALSE(game::RunData::get().is_coop_run);
	// With one player there is no cursor per player, and the focus is found in the default context
	// of the tree's Gui.
	engine::Control* focused = engine::Gui::of(app.tree())->default_focus().get_focused();
	ASSERT_NE(focused, nullptr);
	EXPECT_EQ(focused->get_name(), "Play");
}

TEST(DevScene, TheOneSeedPicksTheRunAndDefaultsToOne) {
	// Plain copies of what a run picked, so they can be compared after the app is gone and the
	// services have been reset.
	struct Picks {
		std::uint64_t seed;
		std::string character;
		int gold;
	};
	const auto run_with = [](std::vector<std::string_view> extra) {
		// Clears what the previous run left in the services, so each result depends on its own
		// arguments alone.
		game::Services::reset_for_tests();
		game::App app(gallery_options(1, std::move(extra)));
		EXPECT_EQ(app.run(), 0);
		game::RunData& run = game::RunData::get();
		auto character = run.get_player_character(0);
		// A missing seed becomes 0 and a missing character an empty string; a run without a seed
		// then fails the checks for 1 and 2 below.
		return Picks{game::Utils::get().gameplay_seed().value_or(0), character ? character->my_id : "",
				run.get_player_gold(0)};
	};
	// Declared outside `run_with`, so it captures the log of all three runs.
	engine::LogCapture log;
	const Picks by_default = run_with({});
	const Picks seed_one = run_with({"--seed=1"});
	const Picks seed_two = run_with({"--seed", "2"});
	EXPECT_EQ(by_default.seed, 1u);
	EXPECT_EQ(seed_two.seed, 2u);
	EXPECT_EQ(by_default.character, seed_one.character);
	EXPECT_EQ(by_default.gold, seed_one.gold);
	// Only the gold has to differ between the two seeds; the characters are not compared.
	EXPECT_NE(by_default.gold, seed_two.gold);
	EXPECT_TRUE(log.contains("seed 2"));
}

TEST(DevScene, StartWaveSetsTheRunsWaveUpToTheZonesLast) {
	engine::LogCapture log;
	{
		// The inner scope destroys this app before the services are reset for the second one.
		game::App app(gallery_options(2, {"--start-wave", "20"}));
		ASSERT_EQ(app.run(), 0);
		EXPECT_EQ(game::RunData::get().current_wave, 20);
		EXPECT_TRUE(log.contains("wave 20"));
	}
	game::Services::reset_for_tests();
	// One past the wave accepted above. The parser lets 21 through, as `gallery_options` expects
	// no error, so the refusal comes from `run` with status 2.
	game::App past_last(gallery_options(1, {"--start-wave=21"}));
	EXPECT_EQ(past_last.run(), 2);
	EXPECT_EQ(past_last.tree().current_scene(), nullptr); // refused before the scene opens
}

TEST(DevScene, ASettingGivenOnTheCommandLineHoldsInTheRun) {
	engine::LogCapture log;
	// In the second form the first equals sign ends the option name and the next one parts key
	// from value: font_size becomes 1.5.
	game::App app(gallery_options(1, {"--setting", "hp_bar_on_character=false", "--setting=font_size=1.5"}));
	ASSERT_EQ(app.run(), 0);
	const game::Settings& settings = game::Services::get().settings();
	EXPECT_FALSE(settings.hp_bar_on_character);
	EXPECT_DOUBLE_EQ(settings.font_size, 1.5);
	// The live field is false while the variant made for saving still holds true, so the override
	// must be kept apart from the stored value.
	EXPECT_EQ(settings.to_variant().get("hp_bar_on_character"), engine::Variant(true)); // never saved
}

} // namespace
