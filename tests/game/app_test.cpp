/*
 * Runs the whole application inside the test process, mostly headless and for a fixed number of
 * frames, and checks its loop, exit codes, command line and start-up. The tests that run it take
 * their options from make_options(), which sends the saves to a temporary folder, while the parser
 * tests only turn arguments into options and start nothing. An app brings its own services and
 * takes them away when it is destroyed, so what a run left behind has to be read while its app is
 * alive.
 */
#include "game/app.h"

#include "game/boot.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/scene_tree.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
// Writes down every tick and frame the tree hands it, and can end the run.
class LoopRecorder final : public engine::Node {
	ENGINE_NODE(LoopRecorder, engine::Node)
public:
	std::string order; // "P" per tick, "F" per frame
	std::vector<double> deltas;
	// Counted down on each tick, with the quit at zero: 3 goes to 2, 1, 0 and so quits on the
	// third tick. Starting at -1 it moves away from zero, so the recorder does not end the run.
	int quit_on_tick = -1;
	int quit_code = 0;

protected:
	void _physics_process(double delta) {
		order += 'P';
		deltas.push_back(delta);
		if (--quit_on_tick == 0) {
			get_tree()->quit(quit_code);
		}
	}
	void _process(double delta) {
		order += 'F';
		deltas.push_back(delta);
	}
};

game::App::Options make_options(bool headless, long long frames, std::string content_dir = "") {
	game::App::Options options;
	options.headless = headless;
	options.frames = frames;
	options.content_dir = std::move(content_dir);
	// Being static, the folder is made on the first call and lives until the program ends, so it
	// outlasts the apps that save into it. It is also shared: a test finds the saves of earlier
	// ones in the same process unless it sets its own save_dir.
	static const test::TempDir saves; // the app's save files stay out of the build tree
	options.save_dir = saves.path().string();
	return options;
}

LoopRecorder& add_recorder(game::App& app) {
	// The tree owns the recorder, so the returned reference is good only while the app lives.
	auto& recorder = app.tree().root().add_child(std::make_unique<LoopRecorder>());
	// This happens before run(). A run without a recorder begins in the boot scene instead.
	app.tree().set_current_scene(&recorder);
	return recorder;
}
} // namespace

TEST(App, HeadlessRunsOneTickThenOneFramePerLoop) {
	game::App app(make_options(true, 4));
	LoopRecorder& recorder = add_recorder(app);
	EXPECT_EQ(app.run(), 0);
	EXPECT_EQ(app.frames_run(), 4);
	EXPECT_EQ(recorder.order, "PFPFPFPF");
	// Ticks and frames both add to this list, so the check covers the two kinds: headless time
	// moves in fixed steps of a sixtieth, not by the clock.
	for (double delta : recorder.deltas) {
		EXPECT_DOUBLE_EQ(delta, 1.0 / 60.0);
	}
	EXPECT_EQ(app.tree().get_physics_frame(), 4u);
	EXPECT_EQ(app.tree().get_frame(), 4u);
}

TEST(App, TreeQuitEndsTheRunWithItsExitCode) {
	game::App app(make_options(true, 100));
	LoopRecorder& recorder = add_recorder(app);
	recorder.quit_on_tick = 3;
	recorder.quit_code = 7;
	EXPECT_EQ(app.run(), 7);
	// The loop in which the quit was asked for still counts as a frame, and the limit of 100 is
	// not reached.
	EXPECT_EQ(app.frames_run(), 3);
}

TEST(App, WindowOpensWithoutContentAndRunsItsFrames) {
	const char* driver = std::getenv("SDL_VIDEODRIVER");
	// The test would otherwise show a window on the machine it runs on, so it asks for SDL's dummy
	// video driver.
	if (!driver || std::string_view(driver) != "dummy") {
		GTEST_SKIP() << "opens a real window unless SDL_VIDEODRIVER=dummy";
	}
	// Made before the app, so that it also catches what is logged while the app is built.
	engine::LogCapture log;
	game::App app(make_options(false, 3, "/nonexistent/content"));
	EXPECT_EQ(app.run(), 0);
	EXPECT_EQ(app.frames_run(), 3);
	// A missing content folder is reported in the log only. The run still returns 0.
	EXPECT_TRUE(log.contains("content folder /nonexistent/content does not exist"));
}

TEST(App, ParsesTheCommandLine) {
	struct Case {
		std::vector<std::string_view> args;
		bool headless;
		long long frames;
		std::string content;
		bool help;
		std::string error_fragment; // empty: no error
	};
	// An argument that begins with two dashes is not taken as a value, so "--frames --headless"
	// lacks one. "-3" is taken and then fails as a number. Frames of 0 is a valid choice, apart
	// from the -1 that stands when the option is absent.
	const Case cases[] = {
			{{}, false, -1, "", false, ""},
			{{"--headless", "--frames", "600"}, true, 600, "", false, ""},
			{{"--frames", "0"}, false, 0, "", false, ""},
			{{"--content", "/tmp/c", "--help"}, false, -1, "/tmp/c", true, ""},
			{{"-h"}, false, -1, "", true, ""},
			{{"--frames"}, false, -1, "", false, "--frames needs a value"},
			{{"--frames", "-3"}, false, -1, "", false, "whole number"},
			{{"--frames", "12x"}, false, -1, "", false, "whole number"},
			{{"--content"}, false, -1, "", false, "--content needs a value"},
			{{"--fullscreen"}, false, -1, "", false, "unknown argument '--fullscreen'"},
			{{"--save-dir="}, false, -1, "", false, "--save-dir needs a value (DIR)"},
			{{"--frames=600", "--content=/tmp/c"}, false, 600, "/tmp/c", false, ""},
			{{"--frames="}, false, -1, "", false, "--frames needs a value (N)"},
			{{"--frames", "--headless"}, false, -1, "", false, "--frames needs a value"},
			{{"--headless=yes"}, false, -1, "", false, "--headless takes no value"},
	};
	for (const Case& c : cases) {
		std::string joined;
		for (std::string_view arg : c.args) {
			joined += std::string(arg) + " ";
		}
		// All cases fail on the same few lines, so the trace names the arguments in hand.
		SCOPED_TRACE(joined);
		game::App::CommandLine line = game::App::parse_command_line(c.args);
		// For a refused command line the message alone counts. The other fields of the case are
		// not compared.
		if (!c.error_fragment.empty()) {
			EXPECT_NE(line.error.find(c.error_fragment), std::string::npos) << line.error;
			continue;
		}
		EXPECT_EQ(line.error, "");
		EXPECT_EQ(line.options.headless, c.headless);
		EXPECT_EQ(line.options.frames, c.frames);
		EXPECT_EQ(line.options.content_dir, c.content);
		EXPECT_EQ(line.show_help, c.help);
	}
}

TEST(App, TakesTheSaveFolderFromTheCommandLine) {
	// Everything after the equals sign belongs to the value, so a space in a folder name survives.
	EXPECT_EQ(game::App::parse_command_line({"--save-dir=/tmp/a b"}).options.save_dir, "/tmp/a b");
	EXPECT_EQ(game::App::parse_command_line({"--save-dir", "/tmp/c"}).options.save_dir, "/tmp/c");
}

TEST(App, TakesTheGameplaySeedFromTheCommandLineAndListsIt) {
	EXPECT_EQ(game::App::parse_command_line({"--seed=42"}).options.seed, std::optional<std::uint64_t>(42));
	EXPECT_EQ(game::App::parse_command_line({"--seed", "7"}).options.seed, std::optional<std::uint64_t>(7));
	// The optional keeps "no seed given" apart from every number, 0 included.
	EXPECT_EQ(game::App::parse_command_line({}).options.seed, std::nullopt);
	using Args = std::vector<std::string_view>;
	// A seed is unsigned, so -1 is as faulty as a letter or an empty value. Each message must name
	// the option.
	for (const Args& bad : {Args{"--seed=x"}, Args{"--seed=-1"}, Args{"--seed="}, Args{"--seed"}}) {
		SCOPED_TRACE(bad.front());
		EXPECT_NE(game::App::parse_command_line(bad).error.find("--seed"), std::string::npos);
	}
	for (const char* option : {"--headless", "--frames", "--content", "--save-dir", "--seed N", "--help"}) {
		EXPECT_NE(game::App::usage().find(option), std::string::npos) << option;
	}
}

// The options a command line set, in a line: only those away from their defaults.
std::string describe(const game::App::Options& o) {
	// The parts follow the order of this function, not that of the command line:
	// "--screenshot=/tmp/a=b.png --frames=30" reads "frames=30 shot=/tmp/a=b.png". Only settings
	// and presses keep the order of their lists.
	std::string out;
	const auto add = [&out](const std::string& part) { out += (out.empty() ? "" : " ") + part; };
	if (o.headless) add("headless");
	// 0 is a real choice, so only a negative count is left out as the default.
	if (o.frames >= 0) add("frames=" + std::to_string(o.frames));
	if (!o.content_dir.empty()) add("content=" + o.content_dir);
	if (!o.save_dir.empty()) add("save=" + o.save_dir);
	if (o.seed) add("seed=" + std::to_string(*o.seed));
	// The width alone decides whether a window size was given.
	if (o.window_width > 0) add("window=" + std::to_string(o.window_width) + "x" + std::to_string(o.window_height));
	for (const game::App::SettingValue& setting : o.settings) add(setting.key + ":" + setting.value.to_string());
	if (!o.screenshot.empty()) add("shot=" + o.screenshot);
	// The variant writes 2.5 as "2.5", where std::to_string would give "2.500000".
	if (o.screenshot_at) add("at=" + engine::Variant(*o.screenshot_at).to_string());
	if (o.dev.requested()) add("scene=" + o.dev.scene_path);
	if (o.dev.players != 1) add("players=" + std::to_string(o.dev.players));
	if (o.dev.start_wave) add("wave=" + std::to_string(*o.dev.start_wave));
	for (const game::DevSceneOptions::Press& press : o.dev.presses) {
		// Players count from 1 on the command line and from 0 in the options: "3:ui_down" is
		// stored with index 2 and comes back as 3 here.
		add("press=" + std::to_string(press.player_index + 1) + ":" + press.action);
	}
	return out;
}

TEST(App, ReadsEveryOptionInBothSpellingsIntoOneSetOfOptions) {
	struct Case {
		std::vector<std::string_view> args;
		std::string expected; // the options, or "error: " and a fragment of the message
	};
	// Cases for the two spellings share one expected line, which shows that they mean the same. An
	// option is split at its first equals sign, so "/tmp/a=b.png" stays whole, and
	// "--setting=language=fr" hands "language=fr" on to be split again into key and value. A
	// setting is checked against the type and range of its key: 2 is refused for
	// explosion_opacity, which ends at 1.
	const Case cases[] = {
			{{"--headless", "--frames", "5", "--content", "/c", "--save-dir", "/s", "--seed", "9", "--window-size",
					 "960x540"},
					"headless frames=5 content=/c save=/s seed=9 window=960x540"},
			{{"--headless", "--frames=5", "--content=/c", "--save-dir=/s", "--seed=9", "--window-size=960x540"},
					"headless frames=5 content=/c save=/s seed=9 window=960x540"},
			{{"--setting", "manual_aim=true", "--setting=font_size=1.5", "--setting=language=fr"},
					"manual_aim:true font_size:1.5 language:fr"},
			{{"--setting=zone_selected=2", "--setting", "screenshake=false"}, "zone_selected:2 screenshake:false"},
			{{"--screenshot", "/tmp/a.png", "--screenshot-at", "2.5"}, "shot=/tmp/a.png at=2.5"},
			{{"--screenshot=/tmp/a=b.png", "--frames=30"}, "frames=30 shot=/tmp/a=b.png"},
			{{"--dev-scene", "scenes/dev/ui_gallery.json", "--dev-players", "3", "--start-wave", "4", "--dev-press",
					 "3:ui_down"},
					"scene=scenes/dev/ui_gallery.json players=3 wave=4 press=3:ui_down"},
			{{"--dev-scene=scenes/dev/ui_gallery.json", "--dev-players=3", "--start-wave=4", "--dev-press=3:ui_down"},
					"scene=scenes/dev/ui_gallery.json players=3 wave=4 press=3:ui_down"},
			{{"--setting"}, "error: --setting needs a value (KEY=VALUE)"},
			{{"--setting", "manual_aim"},
					"error: --setting wants KEY=VALUE, such as manual_aim=true, not 'manual_aim'"},
			{{"--setting", "=true"}, "error: --setting wants KEY=VALUE"},
			{{"--setting=nope=1"}, "error: --setting: unknown key 'nope'"},
			{{"--setting=manual_aim=yes"}, "error: --setting: manual_aim wants true or false, not 'yes'"},
			{{"--setting=zone_selected=1.5"}, "error: --setting: zone_selected wants a whole number, not '1.5'"},
			{{"--setting=explosion_opacity=2"},
					"error: --setting: explosion_opacity wants a number from 0 to 1, not '2'"},
			{{"--setting=volume=1"}, "error: --setting: volume is a list or a record"},
			{{"--seed=1", "--dev-seed=2"}, "error: unknown argument '--dev-seed=2'"},
			{{"--window-size", "--headless"}, "error: --window-size needs a value (WxH)"},
	};
	for (const Case& c : cases) {
		std::string joined;
		for (std::string_view arg : c.args) {
			joined += std::string(arg) + " ";
		}
		SCOPED_TRACE(joined);
		const game::App::CommandLine line = game::App::parse_command_line(c.args);
		if (c.expected.starts_with("error: ")) {
			// The first seven characters are the "error: " mark. The rest need only occur
			// somewhere in the message, which may say more.
			EXPECT_NE(line.error.find(c.expected.substr(7)), std::string::npos) << line.error;
		} else {
			EXPECT_EQ(line.error, "");
			EXPECT_EQ(describe(line.options), c.expected);
		}
	}
}

TEST(App, RefusesFaultyArgumentsWithStatusTwo) {
	engine::LogCapture log;
	using Argv = std::vector<const char*>;
	// The last case has a well-formed path but gives neither a frame count nor a time for the
	// shot, and is refused as well.
	for (const Argv& argv : {Argv{"arena", "--setting=manual_aim=maybe"}, Argv{"arena", "--frames"},
				 Argv{"arena", "--seed", "x"}, Argv{"arena", "--screenshot=/tmp/x.png"}}) {
		SCOPED_TRACE(argv[1]);
		// The first entry is the program's name, so the options begin at index 1. Status 2 is for
		// bad arguments, while a run that fails returns 1.
		EXPECT_EQ(game::App::run_command_line(static_cast<int>(argv.size()), argv.data()), 2);
	}
}

TEST(App, ASettingHoldsForTheRunWhileSavesKeepThePlayersOwnValue) {
	// A folder of its own, because both apps below must work on one save that no other test has
	// written.
	const test::TempDir saves;
	game::App::Options options = make_options(true, 2);
	options.save_dir = saves.path().string();
	{
		// The player's own choice, saved in an earlier run.
		game::App earlier(options);
		// The run must come first: it starts the store that the changes below are saved through.
		// The end of the block destroys this app, so the next one knows the player's choices from
		// the file alone.
		ASSERT_EQ(earlier.run(), 0);
		game::Services::get().settings().manual_aim = true;
		game::Services::get().settings().zone_selected = 1;
		game::ProgressData::get().save();
	}
	game::App::CommandLine line = game::App::parse_command_line(
			{"--setting=manual_aim=false", "--setting", "zone_selected=3", "--setting", "screenshake=false"});
	ASSERT_EQ(line.error, "");
	// Only the settings are taken over. The headless mode, frame limit and save folder stay those
	// of this test.
	options.settings = line.options.settings;
	game::App app(options);
	ASSERT_EQ(app.run(), 0);
	game::Settings& settings = game::Services::get().settings();
	EXPECT_FALSE(settings.manual_aim);
	EXPECT_EQ(settings.zone_selected, 3);
	EXPECT_FALSE(settings.screenshake);
	settings.screenshake = true; // the player changes a held key in the options: that change is saved
	game::ProgressData::get().save();
	// The file itself is read, because the settings in memory show the values held for the run. It
	// must have manual_aim true and zone 1, the player's own, where memory has false and 3.
	std::optional<std::string> text = engine::files::read_text(saves.path() / "save_v2.json");
	ASSERT_TRUE(text);
	engine::JsonParseResult saved = engine::parse_json(*text);
	ASSERT_TRUE(saved.ok) << saved.error;
	const engine::VariantMap stored = saved.value.as_map().get("settings").as_map();
	EXPECT_EQ(stored.get("manual_aim"), engine::Variant(true));
	EXPECT_EQ(stored.get("zone_selected").as_int(), 1);
	EXPECT_EQ(stored.get("screenshake"), engine::Variant(true));
}

TEST(App, ScreenshotAtATimeWritesThatFrameAndEnds) {
	const char* driver = std::getenv("SDL_VIDEODRIVER");
	if (!driver || std::string_view(driver) != "dummy") {
		GTEST_SKIP() << "opens a real window unless SDL_VIDEODRIVER=dummy";
	}
	engine::LogCapture log;
	const test::TempDir out;
	game::App::Options options = make_options(false, 600); // a bound in case the time never comes
	options.screenshot = (out.path() / "at.png").string();
	// At 60 ticks a second, 0.05 seconds are 3 ticks, far below the bound of 600 frames.
	options.screenshot_at = 0.05;
	game::App app(options);
	EXPECT_EQ(app.run(), 0);
	EXPECT_TRUE(engine::files::exists(out.path() / "at.png"));
	EXPECT_LT(app.frames_run(), 600);
	EXPECT_GE(static_cast<double>(app.tree().get_physics_frame()) / 60.0, 0.05);

	game::Services::reset_for_tests();
	// A plain file now has the name the folder would need, so the picture cannot be written
	// whatever the permissions are.
	out.write("taken", "a file where the folder would be");
	options.screenshot = (out.path() / "taken" / "at.png").string();
	game::App unwritable(options);
	EXPECT_EQ(unwritable.run(), 1); // a shot that cannot be written is no success
}

TEST(App, ASeededStartUpGivesTheSameGameplayNumbers) {
	std::vector<std::uint32_t> first;
	for (int run = 0; run < 2; ++run) {
		game::Services::reset_for_tests(); // each run starts the program's services anew
		game::App::Options options = make_options(true, 2);
		options.seed = 5;
		game::App app(options);
		ASSERT_EQ(app.run(), 0);
		// The seed has to reach two generators, the game's own and the engine's global one, so a
		// number is drawn from each. They are drawn after two frames, so the start-up must also
		// use up the same amount of random numbers in both runs.
		std::vector<std::uint32_t> numbers{game::Utils::get().randi(), engine::global_rng().randi()};
		if (run == 0) {
			first = numbers;
		} else {
			EXPECT_EQ(numbers, first);
		}
	}
}

TEST(App, HeadlessBootsThroughTheBootSceneToTheTitleScreen) {
	game::App app(make_options(true, 3));
	EXPECT_EQ(app.run(), 0);
	ASSERT_NE(app.tree().current_scene(), nullptr);
	EXPECT_NE(dynamic_cast<game::Boot*>(app.tree().current_scene()), nullptr);
	// Three frames end in the boot scene, and the fourth changes to the title screen, so this
	// second app runs just one frame more.
	game::App later(make_options(true, 4));
	EXPECT_EQ(later.run(), 0);
	ASSERT_NE(later.tree().current_scene(), nullptr);
	EXPECT_EQ(later.tree().current_scene()->get_name(), "TitleScreen");
	// This is the store of the app made last, which must still be alive here.
	game::ProgressData& store = game::ProgressData::get();
	EXPECT_TRUE(store.is_set_up_finished());
	for (const char* name : {"save_v2.json", "save_v2_01.json.bak", "log.txt"}) {
		EXPECT_TRUE(engine::files::exists(store.SAVE_DIR / name)) << name;
	}
}

TEST(App, StartsOnServicesOfItsOwnWhateverIsInstalled) {
	// Services left installed with a store already started somewhere else.
	game::Services& left = game::Services::reset_for_tests();
	const test::TempDir elsewhere;
	// A store starts up only once. If the app took over this one, its saves would stay in the
	// other folder and the check of SAVE_DIR below would fail.
	game::ProgressData::get().start_up(elsewhere.path());
	ASSERT_TRUE(game::ProgressData::get().is_set_up_finished());
	{
		const game::App::Options options = make_options(true, 4);
		// The app has a scope of its own, so that it is gone before the last check looks at what
		// is installed.
		game::App app(options);
		EXPECT_EQ(app.run(), 0);
		ASSERT_NE(app.tree().current_scene(), nullptr);
		EXPECT_EQ(app.tree().current_scene()->get_name(), "TitleScreen");
		EXPECT_NE(&game::services(), &left);
		EXPECT_EQ(game::ProgressData::get().SAVE_DIR, std::filesystem::path(options.save_dir));
	}
	EXPECT_EQ(&game::services(), &left); // what the app made went with it
}

TEST(App, DefaultContentFolderHasTheFonts) {
	std::string dir = game::App::default_content_dir();
	EXPECT_FALSE(dir.empty());
	EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "fonts" / "DejaVuSans-Bold.ttf")) << dir;
}
