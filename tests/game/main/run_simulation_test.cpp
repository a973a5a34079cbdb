/*
 * Plays simulated runs on the test content folder and checks what they leave: wave summaries,
 * outcome, last scene and save file. Whole runs go through play, which keeps them in a static map
 * so that several tests can read the same one. Tests that interfere with a run build their own
 * HeadlessArena and RunSimulation, call start and then step tick by tick. Debug flags belong to
 * the services, so a test resets the services first and sets its flags before starting the
 * simulation. The last test plays nothing and only checks how the command line is parsed.
 */
#include "game/main/run_simulation.h"

#include "game/app.h"
#include "game/entities/units/unit/unit.h"
#include "game/global/entity_spawner.h"
#include "game/items/character_data.h"
#include "game/main/headless_arena.h"
#include "game/main/main.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using game::RunSimulation;
using Ending = RunSimulation::Ending;

constexpr double WAVE_SECONDS = 5.0;
constexpr int LAST_WAVE = 20;

// The best result the save file in `folder` holds for a character in zone 0:
// {difficulty, wave}, or {-1, -1} when it holds none.
std::pair<int, int> saved_best_result(const std::filesystem::path& folder, const std::string& character) {
	std::ifstream file(folder / game::ProgressData::SAVE_FILE_NAME);
	// With exceptions switched off, a missing or malformed file gives a discarded value, which is
	// neither object nor array, so the walk below finds nothing and {-1, -1} comes back.
	const nlohmann::json save = nlohmann::json::parse(file, nullptr, false);
	std::pair<int, int> best{-1, -1};
	// The lambda takes itself as its first argument so that it can recurse. It walks nested
	// objects and arrays until it meets an object with the wanted character_id and a
	// zones_difficulty_info list, so the lookup does not depend on where in the save that entry
	// sits.
	const auto visit = [&](const auto& self, const nlohmann::json& node) -> void {
		if (node.is_object() && node.value("character_id", std::string()) == character &&
				node.contains("zones_difficulty_info")) {
			for (const nlohmann::json& zone : node["zones_difficulty_info"]) {
				if (zone.value("zone_id", -1) == 0 && zone.contains("max_difficulty_beaten")) {
					const nlohmann::json& score = zone["max_difficulty_beaten"];
					// A later match overwrites an earlier one, and a missing field reads as -1,
					// which cannot be mistaken for difficulty 0.
					best = {score.value("difficulty_value", -1), score.value("wave_number", -1)};
				}
			}
			return;
		}
		if (node.is_structured()) {
			for (const nlohmann::json& child : node) {
				self(self, child);
			}
		}
	};
	visit(visit, save);
	return best;
}

// What one simulated run left: its result, and the best result the save
// file holds afterwards.
struct Played {
	RunSimulation::Result result;
	std::string text;
	std::pair<int, int> saved_best{-1, -1};
};

// Whole runs are slow under the sanitizers: each distinct run is played once
// per test binary, by the first test that asks for it, each from fresh
// services with a save folder of its own and 5-second waves. `replay`
// plays the same run again, apart from the first; `max_waves` above 0 stops it early.
const Played& play(std::uint64_t seed, bool invulnerable, int replay = 0, int max_waves = 0) {
	// The key is the four arguments, so play(1, true) and play(1, true, 1) are separate runs while
	// a repeated call returns the stored one. std::map keeps its elements in place when others are
	// added, so references handed out earlier stay valid.
	static std::map<std::tuple<std::uint64_t, bool, int, int>, Played> played;
	const auto key = std::make_tuple(seed, invulnerable, replay, max_waves);
	if (auto it = played.find(key); it != played.end()) {
		return it->second;
	}
	Played& out = played[key];
	game::Services::reset_for_tests();
	// Declared outside the block below because the save is read from this folder after the arena
	// is gone.
	const test::TempDir save;
	game::DebugFlags& debug = game::DebugService::get().flags;
	debug.custom_wave_duration = WAVE_SECONDS;
	debug.invulnerable = invulnerable;
	std::string character;
	{
		game::HeadlessArena arena(test::content_dir());
		EXPECT_FALSE(arena.errors().has_errors()) << arena.errors().to_text();
		game::ProgressData::get().start_up(save.path()); // after the catalogue, as the app does
		// The options leave character_id at its default; the save lookup expects such a run to be
		// played by the first character of the catalogue.
		character = game::ItemService::get().characters.front()->my_id;
		RunSimulation::Options options;
		options.seed = seed;
		options.max_waves = max_waves;
		RunSimulation simulation(arena.tree(), arena.input(), options);
		out.result = simulation.run();
		out.text = out.result.to_text(seed);
	}
	out.saved_best = saved_best_result(save.path(), character);
	game::Services::discard_for_tests();
	return out;
}

TEST(RunSimulation, InvulnerablePlayersWinTheRunAtWaveTwenty) {
	const Played& run = play(1, true);
	SCOPED_TRACE(run.text);
	ASSERT_EQ(run.result.waves.size(), static_cast<std::size_t>(LAST_WAVE));
	for (int i = 0; i < LAST_WAVE; ++i) {
		const RunSimulation::WaveSummary& wave = run.result.waves[static_cast<std::size_t>(i)];
		EXPECT_EQ(wave.wave, i + 1);
		// Waves 1 to 19 must end as CLEARED and only the twentieth as WON.
		EXPECT_EQ(wave.ending, i + 1 == LAST_WAVE ? Ending::WON : Ending::CLEARED) << wave.to_line();
		EXPECT_GT(wave.health, 0);
	}
	EXPECT_EQ(run.result.outcome, Ending::WON);
	EXPECT_TRUE(run.result.error.empty());
	EXPECT_EQ(run.result.last_scene, game::Main::END_RUN_SCENE);
	// The win is in the save file: difficulty 0 beaten at wave 20.
	EXPECT_EQ(run.saved_best, std::make_pair(0, LAST_WAVE));
	// The bot fought and gathered along the way.
	int kills = 0;
	for (const auto& wave : run.result.waves) {
		kills += wave.kills;
	}
	EXPECT_GT(kills, 0);
	EXPECT_GT(run.result.waves.back().gold, run.result.waves.front().gold);
}

constexpr int SHORT_RUN_WAVES = 5;

TEST(RunSimulation, TheSameSeedPlaysTheSameRunAnotherSeedAnother) {
	const Played& first = play(1, true);
	// Replay number 1 changes nothing but the cache key, so the run is really played a second
	// time; without it the first result would be compared with itself.
	const Played& again = play(1, true, 1);
	EXPECT_EQ(first.result.waves, again.result.waves) << first.text << "\nagain:\n" << again.text;
	EXPECT_EQ(first.text, again.text);
	// Another seed: other waves from the first ones on.
	const Played& other = play(2, true, 0, SHORT_RUN_WAVES);
	ASSERT_EQ(other.result.waves.size(), static_cast<std::size_t>(SHORT_RUN_WAVES)) << other.text;
	// Stopping at max_waves is not a failure: the outcome is UNFINISHED while the error stays
	// empty.
	EXPECT_EQ(other.result.outcome, Ending::UNFINISHED);
	EXPECT_TRUE(other.result.error.empty()) << other.result.error;
	// Twenty waves against five would differ by length alone, so the first run is cut to its first
	// five. The min keeps the end iterator inside a run that came out shorter.
	const std::vector<RunSimulation::WaveSummary> first_waves(first.result.waves.begin(),
			first.result.waves.begin() + std::min<std::ptrdiff_t>(SHORT_RUN_WAVES, std::ssize(first.result.waves)));
	EXPECT_NE(first_waves, other.result.waves) << first.text << "\nother:\n" << other.text;
}

TEST(RunSimulation, EveryWaveLeavesNoLivingCountersAndNoNodesBehind) {
	// If this test is run alone, both runs are played here; otherwise it checks the stored ones.
	for (const Played* run : {&play(1, true), &play(2, true, 0, SHORT_RUN_WAVES)}) {
		SCOPED_TRACE(run->text);
		ASSERT_FALSE(run->result.waves.empty());
		for (const RunSimulation::WaveSummary& wave : run->result.waves) {
			SCOPED_TRACE(wave.to_line());
			EXPECT_EQ(wave.living_enemies_after, 0);
			EXPECT_EQ(wave.living_trees_after, 0);
			EXPECT_EQ(wave.nodes_outliving, 0);
		}
	}
}

// Player 1 dies in wave 1: the wave and the run are lost, on the end-of-run screen.
TEST(RunSimulation, APlayersDeathLosesTheRun) {
	game::Services::reset_for_tests();
	game::DebugService::get().flags.no_enemies = true;
	game::HeadlessArena arena(test::content_dir());
	RunSimulation simulation(arena.tree(), arena.input(), RunSimulation::Options());
	ASSERT_TRUE(simulation.start());
	for (int tick = 0; tick < 30; ++tick) {
		simulation.step();
	}
	simulation.current_wave()->get_players().front().get()->die();
	int ticks = 0;
	// step returns false once the run is over. The counter ends the loop after 3600 steps, so a
	// run that goes on after the death reaches the checks below instead of hanging the test.
	while (simulation.step() && ++ticks < 60 * 60) {
	}
	const RunSimulation::Result& result = simulation.result();
	SCOPED_TRACE(result.to_text(1));
	ASSERT_EQ(result.waves.size(), 1u);
	EXPECT_EQ(result.waves[0].ending, Ending::LOST);
	EXPECT_EQ(result.waves[0].health, 0);
	EXPECT_EQ(result.outcome, Ending::LOST);
	EXPECT_EQ(result.last_scene, game::Main::END_RUN_SCENE);
	EXPECT_NE(result.to_text(1).find("run lost at wave 1"), std::string::npos);
}

// The real wave scene with an enemy placed next to player 1: the bot steps away from it.
TEST(RunSimulation, TheBotKitesAwayFromANearEnemy) {
	game::Services::reset_for_tests();
	game::DebugService::get().flags.no_enemies = true;
	// A touch from the pursuer must not end the run before the movement is measured.
	game::DebugService::get().flags.invulnerable = true;
	game::HeadlessArena arena(test::content_dir());
	RunSimulation simulation(arena.tree(), arena.input(), RunSimulation::Options());
	ASSERT_TRUE(simulation.start());
	game::Main* main = simulation.current_wave();
	ASSERT_NE(main, nullptr);
	ASSERT_FALSE(main->get_players().empty());
	game::Unit& player = *main->get_players().front().get();
	auto* spawner = main->get_node<game::EntitySpawner>("EntitySpawner");
	ASSERT_NE(spawner, nullptr);
	const std::string enemy_scene = "scenes/entities/enemies/pursuer.json";
	auto scene = arena.loader().load_as<engine::PackedScene>(enemy_scene);
	ASSERT_NE(scene, nullptr) << enemy_scene;
	const engine::Vector2 start = player.get_global_position();
	// The enemy stands 100 to the right, so stepping away means a falling x: the check wants a
	// move below -10 within 20 ticks.
	const engine::Vector2 enemy_at = start + engine::Vector2(100.0, 0.0);
	spawner->spawn_entity(*scene, game::SpawnEntityArgs(enemy_at, game::EntityType::ENEMY));
	for (int tick = 0; tick < 20; ++tick) {
		simulation.step();
	}
	const engine::Vector2 moved = player.get_global_position() - start;
	EXPECT_LT(moved.x, -10.0) << "moved by " << moved.x << ", " << moved.y;
}

// With no enemy about, the bot walks to the materials on the ground.
TEST(RunSimulation, TheBotGathersMaterialsWhenNoEnemyIsNear) {
	game::Services::reset_for_tests();
	game::DebugService::get().flags.no_enemies = true;
	game::HeadlessArena arena(test::content_dir());
	RunSimulation simulation(arena.tree(), arena.input(), RunSimulation::Options());
	ASSERT_TRUE(simulation.start());
	game::Main& main = *simulation.current_wave();
	ASSERT_FALSE(main.get_players().empty());
	game::Unit& player = *main.get_players().front().get();
	const engine::Vector2 start = player.get_global_position();
	// The gold lies straight along +y, so walking to it shows as y growing by more than 40 in 30
	// ticks while x drifts by less than 10.
	main.spawn_gold(1.0, start + engine::Vector2(0.0, 300.0), 0.0);
	ASSERT_EQ(main.get_golds().size(), 1u);
	for (int tick = 0; tick < 30; ++tick) {
		simulation.step();
	}
	const engine::Vector2 moved = player.get_global_position() - start;
	EXPECT_GT(moved.y, 40.0) << "moved by " << moved.x << ", " << moved.y;
	EXPECT_LT(std::abs(moved.x), 10.0);
}

TEST(RunSimulation, ARunThatCannotStartSaysWhy) {
	game::Services::reset_for_tests();
	game::HeadlessArena arena(test::content_dir());
	RunSimulation::Options options;
	// The catalogue has no such id, so start must refuse: it returns false, the run counts as
	// finished without a single step, the error repeats the id, and no scene has been opened.
	options.character_id = "character_nobody";
	RunSimulation simulation(arena.tree(), arena.input(), options);
	EXPECT_FALSE(simulation.start());
	EXPECT_TRUE(simulation.finished());
	EXPECT_EQ(simulation.result().outcome, Ending::UNFINISHED);
	EXPECT_NE(simulation.result().error.find("character_nobody"), std::string::npos) << simulation.result().error;
	EXPECT_EQ(arena.tree().current_scene(), nullptr);
}

TEST(RunSimulationCommandLine, SimulateRunIsHeadlessWithTheRunsOptions) {
	const auto parse = [](std::vector<std::string_view> args) { return game::App::parse_command_line(args); };
	// Mixes both ways of giving a value, "--seed=7" and "--character" followed by its value.
	// --headless is not among the arguments, so headless being true comes from --simulate-run
	// itself.
	const game::App::CommandLine line =
			parse({"--simulate-run", "--seed=7", "--character", "character_hiker", "--difficulty=2"});
	ASSERT_EQ(line.error, "");
	EXPECT_TRUE(line.options.simulate_run);
	EXPECT_TRUE(line.options.headless);
	EXPECT_EQ(line.options.seed, 7u);
	EXPECT_EQ(line.options.start_wave.character_id, "character_hiker");
	EXPECT_EQ(line.options.start_wave.difficulty, 2);
	// Naming --headless as well, or a later start wave, is accepted; a dev scene or a screenshot
	// next to a simulated run gives an error text.
	EXPECT_EQ(parse({"--headless", "--simulate-run", "--start-wave=5"}).error, "");
	EXPECT_NE(parse({"--simulate-run", "--dev-scene=scenes/main.json"}).error, "");
	EXPECT_NE(parse({"--simulate-run", "--screenshot=a.png", "--frames=3"}).error, "");
	EXPECT_NE(game::App::usage().find("--simulate-run"), std::string::npos);
}

} // namespace
