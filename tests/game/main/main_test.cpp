/*
 * Checks how the wave scene sets up and runs a wave: arena size, clock, starting health and gold,
 * the half-wave conversion, spawning, and the end after the last boss. The first test calls the
 * static rules without a scene; the others open the real one. Effects and items that the set-up
 * reads must be in the run before open(), which also steps one tick. Tests then find the scene's
 * nodes by name and drive them with ticks, deaths or direct calls.
 */
#include "game/main/main.h"

#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/effects/items/convert_stat_effect.h"
#include "game/items/character_data.h"
#include "game/entities/register_entity_types.h"
#include "game/entities/units/unit/unit.h"
#include "game/global/entity_spawner.h"
#include "game/entities/structures/turret.h"
#include "game/weapons/ranged_weapon_stats.h"
#include "game/global/my_camera.h"
#include "game/main/register_main_types.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/ui/hud/wave_timer.h"
#include "game/visual_effects/register_visual_effect_types.h"
#include "game/zones/wave_group_data.h"
#include "game/zones/wave_manager.h"
#include "game/zones/wave_unit_data.h"
#include "game/zones/wave_data.h"
#include "game/zones/zone_data.h"
#include "tests/support/temp_dir.h"
#include "tests/game/main/main_scene_test.h"
#include "tests/support/test_paths.h"

#include "engine/core/class_db.h"
#include "engine/core/input_event.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/register_ui_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::Main;
using main_test::TICK;

TEST(MainRules, MapSizeAndClock) {
	// The duration rule reads both the run and the debug flags, so the test starts from fresh
	// services.
	game::Services::reset_for_tests();
	struct Case {
		long long map_size;
		int width, height;
	};
	// The size changes by a percentage but never goes below 12 tiles a side. With -75, 32 by 24
	// would become 8 by 6, and both sides are raised to 12; with 50 it becomes 48 by 36.
	for (const Case& c : {Case{-75, 12, 12}, Case{0, 32, 24}, Case{50, 48, 36}}) {
		SCOPED_TRACE(c.map_size);
		game::ZoneData zone;
		zone.width = 32;
		zone.height = 24;
		Main::scale_map(zone, c.map_size);
		EXPECT_EQ(zone.width, c.width);
		EXPECT_EQ(zone.height, c.height);
	}
	game::WaveData wave;
	wave.wave_duration = 20;
	EXPECT_DOUBLE_EQ(Main::get_wave_duration(wave), 20.0);
	game::run_data().instant_waves = true;
	EXPECT_DOUBLE_EQ(Main::get_wave_duration(wave), 1.0);
	// instant_waves is still set here, so the 7 seconds show that the custom duration wins over
	// it.
	game::DebugService::get().flags.custom_wave_duration = 7.0;
	EXPECT_DOUBLE_EQ(Main::get_wave_duration(wave), 7.0);
}

// The real wave scene file over the base zone and catalogue: two hikers at
// wave 1, each with 30 maximum health.
class MainTest : public main_test::MainSceneTest {
protected:
	void SetUp() override {
		MainSceneTest::SetUp();
		start_run(1);
	}
	// Can be called again within a test to replace the run made in SetUp, because
	// start_coop_hikers() resets the run first. That has to happen before open().
	static void start_run(int wave) { start_coop_hikers(wave, 30); }
	game::Unit& player(Main& main, int i) { return *main.get_players()[static_cast<std::size_t>(i)].get(); }
};

TEST_F(MainTest, SetUpSizesTheArenaStartsTheClockAndPlacesThePlayers) {
	Main& main = open();
	ASSERT_EQ(main.get_players().size(), 2u);
	// A tile is 64 units wide, so 2048 by 1536 is an arena of 32 by 24 tiles.
	EXPECT_EQ(game::ZoneService::get().current_zone_max_position, engine::Vector2(2048.0, 1536.0));
	auto* camera = main.get_node<game::MyCamera>("Camera");
	ASSERT_NE(camera, nullptr);
	// The camera may show 96 units beyond the left, right and bottom edges, but 192 above the top.
	EXPECT_EQ(camera->get_max_bounds().position, engine::Vector2(-96.0, -192.0));
	EXPECT_EQ(camera->get_max_bounds().end(), engine::Vector2(2048.0 + 96.0, 1536.0 + 96.0));
	auto* clock = main.get_node<game::WaveTimer>("WaveTimer");
	EXPECT_DOUBLE_EQ(clock->get_wait_time(), 20.0); // the base zone's first wave
	EXPECT_FALSE(clock->is_stopped());
}

TEST_F(MainTest, SmallMapsStayTwelveTilesSquare) {
	// One player's effect is enough to shrink the shared arena. The sides would be 8 and 6 tiles,
	// are raised to 12, and 12 times 64 gives 768.
	game::run_data().get_player_effects(0)["map_size"] = -75;
	open();
	EXPECT_EQ(game::ZoneService::get().current_zone_max_position, engine::Vector2(768.0, 768.0));
}

TEST_F(MainTest, StartingHealthFollowsTheEffects) {
	auto& run = game::run_data();
	// Both effects are percentages of the 30 maximum health. Index 0 starts at 50 percent, which
	// is 15. For index 1 the next-wave value replaces the usual one: 80 percent gives 24, where 1
	// percent would have left 1.
	run.get_player_effects(0)["hp_start_wave"] = 50;
	run.get_player_effects(1)["hp_start_wave"] = 1;
	run.get_player_effects(1)["hp_start_next_wave"] = 80;
	Main& main = open();
	EXPECT_EQ(player(main, 0).current_stats.health, 15);
	EXPECT_EQ(player(main, 1).current_stats.health, 24);
	// The next-wave value counts for a single wave, so the set-up puts it back to 100 once it is
	// used.
	EXPECT_EQ(run.get_player_effect("hp_start_next_wave", 1).as_int(), 100);
}

TEST_F(MainTest, AStartingHealthBelowOneIsOne) {
	// One percent of 30 is 0.3, which would start the player dead if it were not raised to 1.
	game::run_data().get_player_effects(0)["hp_start_wave"] = 1;
	Main& main = open();
	EXPECT_EQ(player(main, 0).current_stats.health, 1);
}

TEST_F(MainTest, GoldAtTheWaveStart) {
	struct Case {
		int wave;
		int pct;
		int gold_after;
	};
	// All cases start from 55 gold. At wave 5, 10 percent is 5.5 and pays 5, giving 60, while -20
	// percent takes 11 and leaves 44. At wave 21 the gain pays nothing and the loss takes
	// everything.
	for (const Case& c : {Case{5, 10, 60}, Case{21, 10, 55}, Case{21, -20, 0}, Case{5, -20, 44}}) {
		SCOPED_TRACE(std::to_string(c.wave) + " " + std::to_string(c.pct));
		for (auto* node : tree.root().get_children()) {
			// queue_free() only marks the node, and the tick after the loop removes it. Without
			// that, the scene of the previous case would still be in the tree when the next one
			// opens.
			node->queue_free();
		}
		tree.step(TICK);
		start_run(c.wave);
		auto& run = game::run_data();
		run.add_gold(55 - run.get_player_gold(0), 0);
		run.get_player_effects(0)["gain_pct_gold_start_wave"] = c.pct;
		open();
		EXPECT_EQ(run.get_player_gold(0), c.gold_after);
	}
}

TEST_F(MainTest, HalfWaveConversionRunsOnce) {
	auto conversion = std::make_shared<game::ConvertStatEffect>();
	conversion->key = "stat_armor";
	conversion->value = 1;
	conversion->to_stat = "stat_max_hp";
	conversion->to_value = 1;
	game::run_data().get_player_effects(0)["convert_stats_half_wave"] = engine::VariantList{conversion};
	Main& main = open();
	auto* clock = main.get_node<game::WaveTimer>("WaveTimer");
	// The wave lasts 20 seconds, so its half is at 10. Nine seconds, plus the one tick of open(),
	// stay short of it; the 60 ticks after the check pass it.
	for (int i = 0; i < 9 * 60; ++i) {
		tree.step(TICK);
	}
	EXPECT_FALSE(main.is_half_wave_converted());
	for (int i = 0; i < 60; ++i) {
		tree.step(TICK);
	}
	EXPECT_TRUE(main.is_half_wave_converted());
	clock->start(0.1); // a restart near the end does not convert again
	tree.step(TICK);
	EXPECT_TRUE(main.is_half_wave_converted());
}

TEST_F(MainTest, ReloadStatsTouchesOnlyThatPlayer) {
	Main& main = open();
	// Opening the scene may already have reloaded stats, so the counts are compared with this copy
	// and not with zero.
	const auto before = main.get_reload_counts();
	main.reload_stats(1);
	EXPECT_EQ(main.get_reload_counts()[0], before[0]);
	EXPECT_EQ(main.get_reload_counts()[1], before[1] + 1);
}

} // namespace

namespace {

TEST_F(MainTest, DebugKeysSetTheGameSpeed) {
	open();
	// The disabled pass goes first, while the speed is still 1.0, so that a key that wrongly
	// worked would show. KEY_2 comes last in the list and leaves the speed at 1.0.
	for (const bool enabled : {false, true}) {
		game::DebugService::get().flags.enable_time_scale_buttons = enabled;
		for (const auto& [key, scale] : std::vector<std::pair<int, double>>{
					 {engine::key::KEY_3, 2.0}, {engine::key::KEY_1, 0.5}, {engine::key::KEY_2, 1.0}}) {
			auto press = engine::InputEventKey::make(key, true);
			tree.input_event(*press);
			EXPECT_DOUBLE_EQ(tree.get_time_scale(), enabled ? scale : 1.0);
		}
	}
}

} // namespace

namespace {

TEST_F(MainTest, TheFinalWaveEndsOnlyWithItsLastBoss) {
	test::TempDir dir;
	// The boss scene is written to a temporary directory and needs a loader of its own, as the
	// fixture's loader reads from the content directory.
	engine::ResourceLoader boss_loader{dir.path()};
	dir.write("boss.json", R"({"type": "PackedScene", "root": {"class": "Enemy", "name": "Boss",
		"properties": {"stats": {"health": 50, "speed": 0}}}})");
	// Replaces the wave-1 run from SetUp, since the early end belongs to the final wave.
	start_run(20);
	Main& main = open();
	auto* spawner = main.get_node<game::EntitySpawner>("EntitySpawner");
	auto* clock = main.get_node<game::WaveTimer>("WaveTimer");
	auto boss_scene = boss_loader.load_as<engine::PackedScene>("boss.json");
	game::Entity* first = spawner->spawn_entity(*boss_scene, {{100.0, 100.0}, game::EntityType::BOSS});
	game::Entity* second = spawner->spawn_entity(*boss_scene, {{200.0, 100.0}, game::EntityType::BOSS});
	// No tick passes between this reading and the two deaths, so the time left can be compared
	// exactly. The first death must not touch it; the second sets it to the short end delay.
	const double before = clock->get_time_left();
	first->die();
	EXPECT_EQ(spawner->get_nb_bosses_and_elites_alive(), 1);
	EXPECT_DOUBLE_EQ(clock->get_time_left(), before) << "one boss is left";
	second->die();
	EXPECT_DOUBLE_EQ(clock->get_time_left(), Main::LAST_BOSS_WAVE_END_DELAY);
}

} // namespace

namespace {

TEST_F(MainTest, TheCoopCameraLockFollowsTheSetting) {
	Main& main = open();
	auto* camera = main.get_node<game::MyCamera>("Camera");
	EXPECT_TRUE(camera->dynamic_camera_enabled);
	EXPECT_EQ(camera->targets.size(), 2u);
	// The setting says locked while the camera's flag says dynamic, so true has to turn the flag
	// off.
	main.on_lock_coop_camera_changed(true);
	EXPECT_FALSE(camera->dynamic_camera_enabled);
}

} // namespace

namespace {

TEST_F(MainTest, ADueGroupBecomesUnitsThroughMarkersAwayFromThePlayers) {
	Main& main = open();
	auto* spawner = main.get_node<game::EntitySpawner>("EntitySpawner");
	auto* manager = main.get_node<game::WaveManager>("WaveManager");
	// The group is due at once and does not repeat, and equal minimum and maximum numbers fix its
	// size at 3. The three seconds stepped below leave time for the markers to turn into units.
	auto group = std::make_shared<game::WaveGroupData>();
	group->spawn_timing = 0;
	group->repeating = 0;
	auto unit = std::make_shared<game::WaveUnitData>();
	unit->unit_scene = "scenes/units/test_dummy.json";
	unit->min_number = unit->max_number = 3;
	group->wave_units_data.push_back(unit);
	manager->add_groups({group});
	const std::size_t before = spawner->enemies.size();
	for (int i = 0; i < 3 * 60; ++i) {
		tree.step(TICK);
	}
	// At least three, because the wave's own groups are not switched off here and may add more.
	ASSERT_GE(spawner->enemies.size(), before + 3);
	for (const auto& ref : spawner->enemies) {
		// A reference may be empty by now, so such entries are skipped. Distances are compared
		// squared: 25 units become 625.
		if (const game::Entity* enemy = ref.get()) {
			EXPECT_GE(spawner->distance_squared_to_closest_player(enemy->get_global_position()), 25.0 * 25.0);
		}
	}
}

TEST_F(MainTest, APlayersTurretIsBuiltWithItsOwnerAndItsNumbers) {
	// The item goes to index 1, so an owner left at index 0 would be noticed.
	game::run_data().add_item(game::ItemService::get_element(game::ItemService::get().items, "item_turret"), 1);
	Main& main = open();
	auto* spawner = main.get_node<game::EntitySpawner>("EntitySpawner");
	for (int i = 0; i < 3 * 60; ++i) {
		tree.step(TICK);
	}
	ASSERT_EQ(spawner->structures.size(), 1u);
	auto* turret = dynamic_cast<game::Turret*>(spawner->structures.front().get());
	ASSERT_NE(turret, nullptr);
	EXPECT_EQ(turret->player_index, 1);
	ASSERT_NE(turret->stats, nullptr);
	EXPECT_GT(turret->stats->damage, 0);
}

} // namespace
