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

// The real wave scene with an enemy placed next to player 1: the bot steps away from it.
TEST(RunSimulation, TheBotKitesAwayFromANearEnemy) {
	game::Services::reset_for_tests();
	game::DebugService::get().flags.no_enemies = true;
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
	const engine::Vector2 enemy_at = start + engine::Vector2(100.0, 0.0);
	spawner->spawn_entity(*scene, game::SpawnEntityArgs(enemy_at, game::EntityType::ENEMY));
	for (int tick = 0; tick < 20; ++tick) {
		simulation.step();
	}
	const engine::Vector2 moved = player.get_global_position() - start;
	EXPECT_LT(moved.x, -10.0) << "moved by " << moved.x << ", " << moved.y;
}

TEST(RunSimulation, ARunThatCannotStartSaysWhy) {
	game::Services::reset_for_tests();
	game::HeadlessArena arena(test::content_dir());
	RunSimulation::Options options;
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
	const game::App::CommandLine line =
			parse({"--simulate-run", "--seed=7", "--character", "character_hiker", "--difficulty=2"});
	ASSERT_EQ(line.error, "");
	EXPECT_TRUE(line.options.simulate_run);
	EXPECT_TRUE(line.options.headless);
	EXPECT_EQ(line.options.seed, 7u);
	EXPECT_EQ(line.options.start_wave.character_id, "character_hiker");
	EXPECT_EQ(line.options.start_wave.difficulty, 2);
	EXPECT_EQ(parse({"--headless", "--simulate-run", "--start-wave=5"}).error, "");
	EXPECT_NE(parse({"--simulate-run", "--dev-scene=scenes/main.json"}).error, "");
	EXPECT_NE(parse({"--simulate-run", "--screenshot=a.png", "--frames=3"}).error, "");
	EXPECT_NE(game::App::usage().find("--simulate-run"), std::string::npos);
}

} // namespace
