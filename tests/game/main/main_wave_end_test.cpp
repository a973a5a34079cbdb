/*
 * Plays waves of the real scene to their end and checks what follows: the outcome, the delay, the
 * payments, the records and the next screen. A test fills the run data with start_run, opens the
 * scene, ends the wave by running out the clock or killing the players, and then steps the tree
 * past the end-of-wave delay. Run data, progress and settings are shared services that outlive a
 * scene, so loops free the old scene and reset the run before the next case. The run must be set
 * up before the scene opens. Once a scene change has happened, the old Main reference must not be
 * used.
 */
#include "game/main/main.h"

#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/entities/register_entity_types.h"
#include "game/entities/units/player/player.h"
#include "game/entities/units/unit/unit.h"
#include "game/global/entity_spawner.h"
#include "game/items/character_data.h"
#include "game/items/consumable.h"
#include "game/items/consumable_data.h"
#include "game/items/item_enums.h"
#include "game/items/materials/gold.h"
#include "game/main/register_main_types.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/ui/hud/register_hud_types.h"
#include "game/ui/hud/wave_timer.h"
#include "game/ui/menus/global/register_global_menu_types.h"
#include "game/ui/menus/ingame/retry_wave_panel.h"
#include "game/visual_effects/register_visual_effect_types.h"
#include "game/zones/wave_data.h"
#include "game/zones/wave_group_data.h"
#include "game/zones/wave_manager.h"
#include "tests/support/temp_dir.h"
#include "tests/game/main/main_scene_test.h"
#include "tests/support/test_paths.h"

#include "engine/core/class_db.h"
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

// The real wave scene over the base zone and catalogue, with the scene
// changes of the end of a wave carried out by the tree.
class MainWaveEndTest : public main_test::MainSceneTest {
protected:
	void SetUp() override {
		MainSceneTest::SetUp();
		// Lets the tree carry out scene changes with the test's own loader. A scene that cannot be
		// loaded becomes null instead of being dereferenced. The lambda keeps a pointer to the
		// fixture, so it must not be called after the fixture is gone.
		tree.set_scene_loader([this](std::string_view path) -> std::unique_ptr<engine::Node> {
			auto scene = loader.load_as<engine::PackedScene>(path);
			return scene ? scene->instantiate() : nullptr;
		});
		// Set before any test runs, since these tests edit the progress data freely and its saving
		// is not what they check.
		game::DebugService::get().flags.disable_saving = true;
	}
	// The reset has to come first because it would wipe the values set below it. The player count
	// precedes the characters, which are added by player index.
	void start_run(int wave, int players, bool endless = false) {
		auto& run = game::run_data();
		run.reset();
		run.set_player_count(players, true);
		run.is_coop_run = players > 1;
		run.is_endless_run = endless;
		run.current_wave = wave;
		for (int i = 0; i < players; ++i) {
			run.add_character(game::ItemService::get().find_character("character_hiker"), i);
		}
	}
	Main& open() { return MainSceneTest::open(true); }
	// Turns seconds into whole ticks at 60 a second. Adding 0.5 rounds to the nearest tick instead
	// of cutting off: 0.1 seconds gives 6 ticks and 2.1 gives 126, even if the product lands just
	// under the whole number.
	void step(double seconds) {
		for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
			tree.step(TICK);
		}
	}
	// Half a tick is left on the clock, so the single step that follows is certain to run it out.
	void end_clock(Main& main) {
		main.get_node<game::WaveTimer>("WaveTimer")->start(TICK / 2.0);
		tree.step(TICK);
	}
	// The tick after the deaths lets the tree handle whatever they queued before a test looks at
	// the outcome.
	void kill_all(Main& main) {
		for (const auto& ref : main.get_players()) {
			ref.get()->die();
		}
		tree.step(TICK);
	}
	// Gives an empty string while there is no current scene, so loops can poll it across a scene
	// change.
	std::string scene_name() const {
		return tree.current_scene() ? std::string(tree.current_scene()->get_name()) : std::string();
	}
	// Reads the timer's full length, not what is left of it, so the value holds while the delay is
	// already counting down.
	double end_wave_delay(Main& main) { return main.get_node<engine::Timer>("EndWaveTimer")->get_wait_time(); }
	// The zone comes from the current run, so start_run has to be called first. Everything else
	// keeps its default, which lets a test see which fields the end of a wave has written.
	static game::CharacterDifficultyInfo hiker_record() {
		game::CharacterDifficultyInfo info;
		info.character_id = "character_hiker";
		info.zones_difficulty_info.emplace_back();
		info.zones_difficulty_info.front().zone_id = game::run_data().current_zone;
		return info;
	}
};

// Each row ends one wave in its own way and follows it through the delay to the next screen or the
// retry panel.
TEST_F(MainWaveEndTest, TheOutcomeChoosesTheDelayAndTheNextScreen) {
	struct Case {
		const char* name;
		int wave;
		int players;
		bool endless;
		bool by_death;
		bool retry_wave;
		double delay;
		const char* next; // the next scene's root, or "RetryWave" for the panel
		bool lost;
		bool won;
	};
	// The pairs differ in one condition at a time. With the retry setting on, a loss at wave 1
	// still ends the run, while wave 2 offers the retry. Death in the endless run past wave 20
	// counts as won, not lost.
	const Case cases[] = {
			{"lost at wave 1 with retry", 1, 1, false, true, true, Main::LOST_END_WAVE_DELAY, "EndRun", true, false},
			{"lost at wave 2 with retry", 2, 1, false, true, true, Main::LOST_RETRY_END_WAVE_DELAY, "RetryWave", true,
					false},
			{"lost at wave 2 without retry", 2, 1, false, true, false, Main::LOST_END_WAVE_DELAY, "EndRun", true, false},
			{"won on the last clock", 20, 1, false, false, false, Main::WON_END_WAVE_DELAY, "EndRun", false, true},
			{"all dead at endless 21", 21, 1, true, true, false, Main::WON_END_WAVE_DELAY, "EndRun", false, true},
			{"an ordinary wave", 3, 1, false, false, false, 2.0, "Shop", false, false},
			{"co-op lost", 4, 2, false, true, false, Main::LOST_END_WAVE_DELAY, "CoopEndRun", true, false},
			{"co-op lost with retry", 4, 2, false, true, true, Main::LOST_RETRY_END_WAVE_DELAY, "RetryWave", true, false},
			{"co-op won on the last clock", 20, 2, false, false, false, Main::WON_END_WAVE_DELAY, "CoopEndRun", false,
					true},
			{"a co-op ordinary wave", 3, 2, false, false, false, 2.0, "CoopShop", false, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		if (tree.current_scene()) {
			// queue_free only marks the scene, and the step after it removes it, so the old scene
			// is gone before the run data is reset under it.
			tree.current_scene()->queue_free();
			tree.step(TICK);
		}
		start_run(c.wave, c.players, c.endless);
		game::Services::get().settings().retry_wave = c.retry_wave;
		auto& progress = game::ProgressData::get();
		// A saved run is claimed here so that its clearing at a death can be observed.
		progress.saved_run_state = {{"has_run_state", true}};
		progress.difficulties_unlocked = {hiker_record()};
		Main& main = open();
		if (c.by_death) {
			kill_all(main);
			// The fallback is true, so a missing key fails the check as well: the flag has to be
			// stored as false.
			EXPECT_FALSE(game::ProgressData::get().saved_run_state.get("has_run_state", true).as_bool());
		} else {
			end_clock(main);
		}
		EXPECT_TRUE(main.is_cleaning_up());
		EXPECT_EQ(main.is_run_lost(), c.lost);
		EXPECT_EQ(main.is_run_won(), c.won);
		EXPECT_DOUBLE_EQ(end_wave_delay(main), c.delay);
		// Stops 0.1 seconds short of the delay, then goes 0.1 past it. For the 2.0 second delay
		// that is 114 ticks with Main still current, then 12 more.
		step(c.delay - 0.1);
		EXPECT_EQ(scene_name(), "Main") << "still in the delay";
		step(0.2);
		// The retry panel belongs to Main's own interface, so no scene change takes place and the
		// reference is still good. In the other cases Main has been replaced by now.
		if (std::string(c.next) == "RetryWave") {
			ASSERT_EQ(scene_name(), "Main");
			EXPECT_TRUE(main.get_node<game::RetryWavePanel>("UI/RetryWave")->is_visible());
			EXPECT_EQ(main.get_wave_end_state(), Main::WaveEndState::RETRY_OFFERED);
		} else {
			EXPECT_EQ(scene_name(), c.next);
			EXPECT_EQ(game::run_data().run_won, c.won);
		}
		const game::ZoneDifficultyInfo& record = progress.difficulties_unlocked.front().zones_difficulty_info.front();
		// -1 stands for nothing beaten. A win writes its wave here, and an endless run writes its
		// wave in the endless field too, so the endless row expects 21 in both.
		EXPECT_EQ(record.max_difficulty_beaten.wave_number, c.won ? c.wave : -1);
		EXPECT_EQ(record.max_endless_wave_beaten.wave_number, c.endless ? c.wave : -1);
	}
}

TEST_F(MainWaveEndTest, TheVigilanteRingGrowsAtEveryWavesEnd) {
	start_run(3, 1);
	auto& run = game::run_data();
	run.add_item(game::ItemService::get_element(game::ItemService::get().items, "item_vigilante_ring"), 0);
	// Read after the ring is added, so anything the item itself gives at once is already included
	// and only the growth at the wave's end is measured.
	const long long damage = run.get_player_effect("stat_percent_damage", 0).as_int();
	Main& main = open();
	end_clock(main);
	EXPECT_EQ(run.get_player_effect("stat_percent_damage", 0).as_int(), damage + 1);
	// The growth is also counted in the value tracked for the item, starting from nothing.
	EXPECT_EQ(run.get_tracked_value("item_vigilante_ring", 0)->as_int(), 1);
}

// The outcome is settled when the clean-up begins. Deaths after that must not turn the wave into a
// loss, clear the saved run or change the delay.
TEST_F(MainWaveEndTest, ADeathAfterTheCleanUpBeganOnlyHidesBars) {
	start_run(3, 2);
	game::ProgressData::get().saved_run_state = {{"has_run_state", true}};
	Main& main = open();
	end_clock(main);
	ASSERT_TRUE(main.is_cleaning_up());
	kill_all(main);
	EXPECT_FALSE(main.is_run_lost());
	// The fallback is false this time, so the check passes only if the flag is still stored as
	// true.
	EXPECT_TRUE(game::ProgressData::get().saved_run_state.get("has_run_state", false).as_bool());
	EXPECT_DOUBLE_EQ(end_wave_delay(main), 2.0);
	step(2.1);
	EXPECT_EQ(scene_name(), "CoopShop");
}

// A boss scene of our own: the base zone's bosses carry attacks the test does not need.
class LastBossTest : public MainWaveEndTest {
protected:
	// The scene file is written and loaded on the first call and shared by the later ones. With
	// speed 0 the bosses stay where they are put, and x keeps two of them apart.
	game::Entity* spawn_boss(Main& main, double x) {
		if (!boss_scene) {
			dir.write("boss.json", R"({"type": "PackedScene", "root": {"class": "Enemy", "name": "Boss",
				"properties": {"stats": {"health": 50, "speed": 0}}}})");
			boss_scene = boss_loader.load_as<engine::PackedScene>("boss.json");
		}
		auto* spawner = main.get_node<game::EntitySpawner>("EntitySpawner");
		return spawner->spawn_entity(*boss_scene, {{x, 100.0}, game::EntityType::BOSS});
	}
	std::size_t groups(Main& main) {
		return main.get_node<game::WaveManager>("WaveManager")->current_wave_data->groups_data.size();
	}
	// Must stay declared before the loader: members are initialised in order of declaration, and
	// the loader takes its path from this directory.
	test::TempDir dir;
	engine::ResourceLoader boss_loader{dir.path()};
	std::shared_ptr<const engine::PackedScene> boss_scene;
};

// Only the death of the last boss may shorten the clock. With two bosses the first death must
// change nothing, which is checked without a tick in between.
TEST_F(LastBossTest, TheLastBossOfTheFinalWaveEndsItAFifthOfASecondLater) {
	start_run(20, 1);
	Main& main = open();
	auto* clock = main.get_node<game::WaveTimer>("WaveTimer");
	game::Entity* first = spawn_boss(main, 100.0);
	game::Entity* second = spawn_boss(main, 300.0);
	const double before = clock->get_time_left();
	first->die();
	EXPECT_DOUBLE_EQ(clock->get_time_left(), before) << "one boss is left";
	EXPECT_FALSE(main.is_cleaning_up());
	second->die();
	// Both the length and the time left equal the short delay, which shows that the clock was
	// restarted and not merely cut down.
	EXPECT_DOUBLE_EQ(clock->get_wait_time(), Main::LAST_BOSS_WAVE_END_DELAY);
	EXPECT_DOUBLE_EQ(clock->get_time_left(), Main::LAST_BOSS_WAVE_END_DELAY);
	// Three ticks are not enough for the clock to run out, and six more are, so the clean-up has
	// to start between the third and the ninth tick.
	step(0.05);
	EXPECT_FALSE(main.is_cleaning_up());
	step(0.1);
	EXPECT_TRUE(main.is_cleaning_up());
	EXPECT_TRUE(main.is_run_won());
	EXPECT_DOUBLE_EQ(end_wave_delay(main), Main::WON_END_WAVE_DELAY);
}

// In an endless run a boss's death leaves the clock alone. At wave 20 it adds groups to the
// running wave, and at wave 25 it adds none.
TEST_F(LastBossTest, InAnEndlessRunTheLastBossBringsExtraGroups) {
	for (const int wave : {20, 25}) {
		SCOPED_TRACE(wave);
		if (tree.current_scene()) {
			tree.current_scene()->queue_free();
			tree.step(TICK);
		}
		start_run(wave, 1, true);
		Main& main = open();
		auto* clock = main.get_node<game::WaveTimer>("WaveTimer");
		game::Entity* boss = spawn_boss(main, 100.0);
		// Shortening the clock stands in for playing three seconds, and gives the new groups a
		// start time other than zero to be counted from.
		clock->start(clock->get_time_left() - 3.0); // three seconds into the wave
		const std::size_t before = groups(main);
		const double time_left = clock->get_time_left();
		boss->die();
		EXPECT_DOUBLE_EQ(clock->get_time_left(), time_left) << "the clock goes on";
		const auto& list = main.get_node<game::WaveManager>("WaveManager")->current_wave_data->groups_data;
		if (wave == 20) {
			ASSERT_EQ(groups(main), before + 6); // int(20 / 10.0 × 3)
			const int elapsed = clock->get_elapsed_whole_seconds();
			EXPECT_EQ(elapsed, 3);
			for (std::size_t i = 0; i < 6; ++i) {
				// The groups come one second apart from the moment of the death: with 3 seconds
				// elapsed their timings are 3, 4, 5, 6, 7 and 8.
				EXPECT_EQ(list[before + i]->spawn_timing, elapsed + static_cast<int>(i));
			}
		} else {
			EXPECT_EQ(groups(main), before) << "only wave 20 is the boss's";
		}
		EXPECT_FALSE(main.is_cleaning_up());
	}
}

// Calls the payment and the growth directly, with no wave end in between, so that the gold and the
// stat can be checked separately.
TEST_F(MainWaveEndTest, HarvestingGivesOrTakesAndThenGrows) {
	struct Case {
		const char* name;
		int harvesting;
		int gold;
		int wave;
		bool endless;
		int gold_after;
		int stat_after_growth;
	};
	// In the first row 2 - 3 would be -1, but gold stops at 0 and a negative stat does not grow.
	// In the others 30 + 10 gives 40. The stat of 10 then gains 5 percent, 0.5 rounded up to 1, or
	// in the endless run loses 20 percent, which is 2.
	const Case cases[] = {
			{"negative, 2 gold", -3, 2, 3, false, 0, -3},
			{"grows by ceil(0.5)", 10, 30, 3, false, 40, 11},
			{"endless falls by ceil(2.0)", 10, 30, 21, true, 40, 8},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		if (tree.current_scene()) {
			tree.current_scene()->queue_free();
			tree.step(TICK);
		}
		start_run(c.wave, 1, c.endless);
		auto& run = game::run_data();
		run.get_player_effects(0)["stat_harvesting"] = c.harvesting;
		// Adds the difference to whatever the character starts with, so the player holds exactly
		// the gold named in the row.
		run.add_gold(c.gold - run.get_player_gold(0), 0);
		Main& main = open();
		main.manage_harvesting();
		EXPECT_EQ(run.get_player_gold(0), c.gold_after);
		auto* timer = main.get_node<engine::Timer>("HarvestingTimer");
		// The timer runs only when there is a positive stat to grow.
		EXPECT_EQ(!timer->is_stopped(), c.harvesting > 0);
		EXPECT_LT(timer->get_wait_time(), end_wave_delay(main)) << "the growth comes before the next screen";
		// The handler is called by hand in place of waiting. In the negative row it runs although
		// the timer never started, and must leave the stat at -3.
		main._on_HarvestingTimer_timeout();
		EXPECT_EQ(run.get_player_effect("stat_harvesting", 0).as_int(), c.stat_after_growth);
	}
}

// Ten enemies at 50 percent pay 5 gold. In a horde half of that would be 2.5, and 2 is paid.
TEST_F(MainWaveEndTest, PacifistPaysForTheEnemiesLeftHalfInAHorde) {
	for (const bool horde : {false, true}) {
		SCOPED_TRACE(horde);
		if (tree.current_scene()) {
			tree.current_scene()->queue_free();
			tree.step(TICK);
		}
		start_run(5, 1);
		auto& run = game::run_data();
		if (horde) {
			// The entry begins with the wave it applies to, which must match the wave 5 started
			// above for the horde to count.
			run.elites_spawn = {engine::VariantList{5, static_cast<int>(game::EliteType::HORDE), ""}};
		}
		run.get_player_effects(0)["pacifist"] = 50;
		Main& main = open();
		auto* spawner = main.get_node<game::EntitySpawner>("EntitySpawner");
		const int alive = static_cast<int>(spawner->get_all_enemies(true).size());
		// Enemies taken away for performance still count for the payment, so this tops the number
		// up to ten: with 4 alive, 6 are entered as removed.
		spawner->enemies_removed_for_perf = 10 - alive; // ten enemies in all
		const int gold = run.get_player_gold(0);
		main.manage_harvesting();
		EXPECT_EQ(run.get_player_gold(0) - gold, horde ? 2 : 5);
		EXPECT_TRUE(main.get_node<engine::Timer>("HarvestingTimer")->is_stopped()) << "no harvesting stat to grow";
	}
}

// With the setting on, materials are cashed in the tick that ends the wave, without flying to the
// bag first.
TEST_F(MainWaveEndTest, OptimizedEndWavesCashEveryMaterialInOneStep) {
	start_run(3, 2);
	auto& run = game::run_data();
	game::Services::get().settings().optimize_end_waves = true;
	run.get_player_effects(0)["chance_double_gold"] = 100; // player 1 always doubles
	run.get_player_effects(1)["chance_double_gold"] = 0;
	Main& main = open();
	main.spawn_gold(10.0, game::ZoneService::get().get_map_center(), 0.0);
	tree.step(TICK);
	ASSERT_EQ(main.count_golds_on_ground(), 10);
	int changes = 0;
	// Connected after the materials have been spawned, so it counts only the signals sent while
	// they are cashed.
	run.bonus_gold_changed.connect([&changes](int) { ++changes; });
	end_clock(main);
	// The materials take turns between the two players by index, so half of them roll at 100
	// percent and half at 0. The total is 10 + 5 = 15.
	EXPECT_EQ(run.bonus_gold, 5 * 2 + 5 * 1); // materials 0, 2, 4, 6, 8 roll player 1's doubling
	// The sum is announced once at the end, not once for each of the ten materials.
	EXPECT_EQ(changes, 1);
	EXPECT_EQ(main.count_golds_on_ground(), 0) << "a builder turret sees the ground empty";
	EXPECT_TRUE(main.get_node_or_null("Items")->get_children().empty()) << "cashed materials leave the ground";
}

// The doubling chance is 100 percent, so a roll on the way to the bag would give 12. Exactly 6
// shows that none took place.
TEST_F(MainWaveEndTest, LeftoverMaterialsFlyToTheBagWithoutTheDoublingRoll) {
	start_run(3, 1);
	auto& run = game::run_data();
	run.get_player_effects(0)["chance_double_gold"] = 100;
	Main& main = open();
	// Starting 300 units from the bag, the materials have some way to fly and are not collected
	// where they appear.
	main.spawn_gold(6.0, main.get_gold_bag_pos() + engine::Vector2(300.0, 0.0), 0.0);
	tree.step(TICK);
	end_clock(main);
	const int gold = run.get_player_gold(0);
	// Long enough for the flight but shorter than the 2.0 second delay of an ordinary wave, so
	// Main is still there to be asked afterwards.
	step(1.5);
	EXPECT_EQ(run.bonus_gold, 6);
	EXPECT_EQ(run.get_player_gold(0), gold) << "no player picks them up any more";
	EXPECT_EQ(main.count_golds_on_ground(), 0);
}

// Difficulty 2 unlocks the next one, while 5 is the highest and has nothing above it to unlock.
// The three characters start below, at and above what the win opens up.
TEST_F(MainWaveEndTest, AWonRunRaisesTheRecordsOnce) {
	for (const int difficulty : {2, 5}) {
		SCOPED_TRACE(difficulty);
		if (tree.current_scene()) {
			tree.current_scene()->queue_free();
			tree.step(TICK);
		}
		start_run(20, 1);
		auto& run = game::run_data();
		run.current_difficulty = difficulty;
		run.retries = 1;
		auto& progress = game::ProgressData::get();
		// Records from the previous pass would otherwise be found first and hide the new ones.
		progress.difficulties_unlocked.clear();
		for (const auto& [id, selectable] : std::vector<std::pair<std::string, int>>{
					 {"character_hiker", 2}, {"character_bull", 4}, {"character_chef", 1}}) {
			game::CharacterDifficultyInfo info;
			info.character_id = id;
			game::ZoneDifficultyInfo zone;
			zone.zone_id = run.current_zone;
			zone.max_selectable_difficulty = selectable;
			info.zones_difficulty_info.push_back(zone);
			progress.difficulties_unlocked.push_back(info);
		}
		progress.saved_run_state = {{"has_run_state", true}};
		Main& main = open();
		main.apply_run_won();
		// The second call must leave everything as the first one set it, including the unlocked
		// difficulty that is checked next.
		main.apply_run_won();
		// Winning at 2 reports 3 as newly unlocked. Winning at 5 leaves -1, for none.
		EXPECT_EQ(run.difficulty_unlocked, difficulty == 2 ? 3 : -1);
		const game::ZoneDifficultyInfo* hiker = progress.get_character_difficulty_info("character_hiker", run.current_zone);
		ASSERT_NE(hiker, nullptr);
		EXPECT_EQ(hiker->max_difficulty_beaten.difficulty_value, difficulty);
		EXPECT_EQ(hiker->max_difficulty_beaten.wave_number, 20);
		EXPECT_EQ(hiker->max_difficulty_beaten.retries, 1);
		// The next difficulty is capped at 5: from 2 it becomes 3, and from 5 it stays 5 instead
		// of 6.
		EXPECT_EQ(hiker->max_selectable_difficulty, difficulty + 1 > 5 ? 5 : 3);
		EXPECT_EQ(progress.get_character_difficulty_info("character_bull", run.current_zone)->max_selectable_difficulty,
				difficulty == 2 ? 4 : 5)
				<< "a higher value stays";
		// This character was not played, yet it rises from 1 to 3 or 5 with the others: the win
		// raises the selectable difficulty for all three records.
		EXPECT_EQ(progress.get_character_difficulty_info("character_chef", run.current_zone)->max_selectable_difficulty,
				difficulty == 2 ? 3 : 5);
		EXPECT_FALSE(progress.saved_run_state.get("has_run_state", true).as_bool());
		EXPECT_DOUBLE_EQ(end_wave_delay(main), Main::WON_END_WAVE_DELAY);
	}
}

// Two crates of one kind for player 2 and a level-up for player 1, queued as a wave queues them.
void queue_things(Main& main, game::Services& services) {
	// With sharing off, both crates stay with the player who picks them up, which the queue sizes
	// below rely on.
	services.settings().share_coop_loot = false;
	auto crate_data = game::ItemService::get_element(game::ItemService::get().consumables, "consumable_item_box");
	// A failed ASSERT returns from this helper only and not from the calling test. It also needs
	// the helper to return void.
	ASSERT_NE(crate_data, nullptr);
	for (int i = 0; i < 2; ++i) {
		auto crate = std::make_unique<game::Consumable>();
		crate->consumable_data = crate_data;
		game::Consumable& added = main.get_node_or_null("Consumables")->add_child(std::move(crate));
		// The pick-up is reported directly for player index 1, so no character has to walk to the
		// crate. The two records then share the same consumable data and differ only as records.
		main.on_consumable_picked_up(&added, 1);
	}
	main.on_levelled_up(0);
	ASSERT_EQ(main.get_consumables_to_process(1).size(), 2u);
	ASSERT_EQ(main.get_upgrades_to_process(0).size(), 1u);
}

TEST_F(MainWaveEndTest, LevelUpsAndCratesAreChosenAndTheShopFollows) {
	start_run(3, 2);
	auto& run = game::run_data();
	Main& main = open();
	queue_things(main, *services);
	const std::size_t items_before = run.get_player_items(1).size();
	// The level-up and both crates have to be dealt with in the 2.1 seconds that follow, with no
	// input from the test, before the co-op shop opens.
	end_clock(main);
	step(2.1);
	EXPECT_EQ(run.get_player_items(1).size(), items_before + 2) << "both crates, not one crate twice";
	EXPECT_EQ(scene_name(), "CoopShop");
}

// A screen that keeps the queues and answers only when the test makes it.
class LateUpgradesUI final : public game::UpgradesUI {
	ENGINE_NODE(LateUpgradesUI, game::UpgradesUI)
public:
	// Keeps pointers to the caller's queues and emits nothing. The wave's end therefore stays open
	// until the test sends the signals itself.
	bool show_options(ConsumableQueues& consumables, UpgradeQueues& upgrades) override {
		crates = &consumables;
		levels = &upgrades;
		return true;
	}
	// Not owned. Both pointers stay null until show_options is called and are good only while the
	// scene that holds the queues exists.
	ConsumableQueues* crates = nullptr;
	UpgradeQueues* levels = nullptr;
};

TEST_F(MainWaveEndTest, TheShopWaitsForAScreenThatAnswersLater) {
	start_run(3, 2);
	auto& run = game::run_data();
	auto scene = loader.load_as<engine::PackedScene>("scenes/main.json");
	// The scene is built by hand because the screen has to be exchanged before Main enters the
	// tree. The replacement is then already in place when the tree starts the scene.
	std::unique_ptr<Main> made = scene->instantiate_as<Main>();
	engine::Node* ui = made->get_node_or_null("UI");
	// remove_child hands back ownership, and the reset destroys the old screen at once. That frees
	// the name, which the replacement takes over so that it is found under the same path.
	ui->remove_child(*ui->get_node_or_null("CoopUpgradesUI")).reset();
	auto late = std::make_unique<LateUpgradesUI>();
	late->set_name("CoopUpgradesUI");
	LateUpgradesUI& screen = ui->add_child(std::move(late));
	Main& main = tree.root().add_child(std::move(made));
	// The tree has to know this node as its current scene, since both the scene change and
	// scene_name work on that.
	tree.set_current_scene(&main);
	tree.step(TICK);
	queue_things(main, *services);
	screen.options_processed.emit(); // before the wave's end: nothing to go on with
	EXPECT_EQ(main.get_wave_end_state(), Main::WaveEndState::PLAYING);
	end_clock(main);
	// Well beyond the usual 2.0 seconds, so it is the screen and no longer the delay that holds
	// the shop back.
	step(5.0);
	ASSERT_EQ(scene_name(), "Main") << "waits for the screen";
	EXPECT_EQ(main.get_wave_end_state(), Main::WaveEndState::PROCESSING_OPTIONS);
	ASSERT_NE(screen.crates, nullptr);
	// The screen answers for the second crate first: what it gives goes to that record's player.
	auto& crates = (*screen.crates)[1];
	ASSERT_EQ(crates.size(), 2u);
	// A copy, because pop_back destroys the queue's element and the record is still needed for the
	// signal.
	const auto second = crates.back();
	crates.pop_back();
	const std::size_t items_before = run.get_player_items(1).size();
	auto item = game::ItemService::get_element(game::ItemService::get().items, "item_pebble");
	screen.item_take_button_pressed.emit(item, second);
	EXPECT_EQ(run.get_player_items(1).size(), items_before + 1);
	const int gold = run.get_player_gold(1);
	screen.item_discard_button_pressed.emit(item, crates.front());
	// A discarded item pays its recycling value for the current wave to the player of the record,
	// and the item is not added.
	EXPECT_EQ(run.get_player_gold(1),
			gold + game::ItemService::get().get_recycling_value(run.current_wave, item->value, 1));
	// A crate and a level-up are still queued at this point. Main goes on because of this signal
	// and does not wait for the queues to be empty.
	screen.options_processed.emit();
	tree.step(TICK);
	EXPECT_EQ(scene_name(), "CoopShop");
}

TEST_F(MainWaveEndTest, WithoutMenusTheRunPlaysOnToItsEnd) {
	// Starting at 19 makes the run pass through one ordinary wave's end and then the winning one
	// at 20.
	start_run(19, 1);
	auto& flags = game::DebugService::get().flags;
	flags.auto_play_between_waves = true;
	flags.invulnerable = true;
	flags.custom_wave_duration = 1.0;
	// The returned reference is dropped on purpose: this Main is replaced during the run and must
	// not be touched later.
	open();
	int guard = 0;
	// The guard ends the loop after 1200 ticks, or 20 seconds of play, so a run that gets stuck
	// fails at the check below instead of hanging.
	while (scene_name() != "EndRun" && guard++ < 20 * 60) {
		tree.step(TICK);
	}
	ASSERT_EQ(scene_name(), "EndRun");
	EXPECT_EQ(game::run_data().current_wave, 20);
	EXPECT_TRUE(game::run_data().run_won);
}

// With nobody to choose, the retry panel has to decide by itself, and it decides against the
// retry: the run ends as lost.
TEST_F(MainWaveEndTest, ALostRunWithoutMenusCancelsTheRetry) {
	start_run(4, 1);
	game::Services::get().settings().retry_wave = true;
	game::DebugService::get().flags.auto_play_between_waves = true;
	Main& main = open();
	kill_all(main);
	// The panel opens after the first delay and chooses after the second, so both are waited for,
	// with six ticks to spare.
	step(Main::LOST_RETRY_END_WAVE_DELAY + game::RetryWavePanel::AUTO_CHOICE_DELAY + 0.1);
	EXPECT_EQ(scene_name(), "EndRun");
	EXPECT_FALSE(game::run_data().run_won);
}

} // namespace
