#include "game/app.h"

#include "game/boot.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

#include "engine/core/files.h"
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
	static const test::TempDir saves; // the app's save files stay out of the build tree
	options.save_dir = saves.path().string();
	return options;
}

LoopRecorder& add_recorder(game::App& app) {
	auto& recorder = app.tree().root().add_child(std::make_unique<LoopRecorder>());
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
	EXPECT_EQ(app.frames_run(), 3);
}

TEST(App, WindowOpensWithoutContentAndRunsItsFrames) {
	const char* driver = std::getenv("SDL_VIDEODRIVER");
	if (!driver || std::string_view(driver) != "dummy") {
		GTEST_SKIP() << "opens a real window unless SDL_VIDEODRIVER=dummy";
	}
	engine::LogCapture log;
	game::App app(make_options(false, 3, "/nonexistent/content"));
	EXPECT_EQ(app.run(), 0);
	EXPECT_EQ(app.frames_run(), 3);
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
			{{"--save-dir="}, false, -1, "", false, "--save-dir needs a folder"},
	};
	for (const Case& c : cases) {
		std::string joined;
		for (std::string_view arg : c.args) {
			joined += std::string(arg) + " ";
		}
		SCOPED_TRACE(joined);
		game::App::CommandLine line = game::App::parse_command_line(c.args);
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
	EXPECT_EQ(game::App::parse_command_line({"--save-dir=/tmp/a b"}).options.save_dir, "/tmp/a b");
	EXPECT_EQ(game::App::parse_command_line({"--save-dir", "/tmp/c"}).options.save_dir, "/tmp/c");
}

TEST(App, TakesTheGameplaySeedFromTheCommandLineAndListsIt) {
	EXPECT_EQ(game::App::parse_command_line({"--seed=42"}).options.seed, std::optional<std::uint64_t>(42));
	EXPECT_EQ(game::App::parse_command_line({"--seed", "7"}).options.seed, std::optional<std::uint64_t>(7));
	EXPECT_EQ(game::App::parse_command_line({}).options.seed, std::nullopt);
	using Args = std::vector<std::string_view>;
	for (const Args& bad : {Args{"--seed=x"}, Args{"--seed=-1"}, Args{"--seed="}, Args{"--seed"}}) {
		SCOPED_TRACE(bad.front());
		EXPECT_NE(game::App::parse_command_line(bad).error.find("--seed"), std::string::npos);
	}
	for (const char* option : {"--headless", "--frames", "--content", "--save-dir", "--seed=N", "--help"}) {
		EXPECT_NE(game::App::usage().find(option), std::string::npos) << option;
	}
}

TEST(App, ASeededStartUpGivesTheSameGameplayNumbers) {
	std::vector<std::uint32_t> first;
	for (int run = 0; run < 2; ++run) {
		game::Services::reset_for_tests(); // each run starts the program's services anew
		game::App::Options options = make_options(true, 2);
		options.seed = 5;
		game::App app(options);
		ASSERT_EQ(app.run(), 0);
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
	game::App later(make_options(true, 4));
	EXPECT_EQ(later.run(), 0);
	ASSERT_NE(later.tree().current_scene(), nullptr);
	EXPECT_EQ(later.tree().current_scene()->get_name(), "TitleScreen");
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
	game::ProgressData::get().start_up(elsewhere.path());
	ASSERT_TRUE(game::ProgressData::get().is_set_up_finished());
	{
		const game::App::Options options = make_options(true, 4);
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
