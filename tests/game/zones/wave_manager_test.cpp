/*
 * Runs a wave against a simulated clock and checks which enemy groups come, when, and with which
 * units. The fixture puts a WaveTimer and a WaveManager into a scene tree, fills a zone and a
 * wave, and logs the groups the manager announces through its signal. A test sets up groups,
 * effects and the timer first, calls start(), then advances time with seconds() and reads the log.
 * The scene tests at the end use the real content folder instead.
 */
#include "game/zones/wave_manager.h"

#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/items/enemy_data.h"
#include "game/items/item_enums.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/ui/hud/wave_timer.h"
#include "game/zones/wave_data.h"
#include "game/zones/wave_group_data.h"
#include "game/zones/wave_unit_data.h"
#include "game/zones/zone_data.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::WaveGroupData;
using game::WaveManager;
using game::WaveUnitData;
constexpr double TICK = 1.0 / 60.0;

std::shared_ptr<WaveGroupData> make_group(int timing, int repeating = 0) {
	auto group = std::make_shared<WaveGroupData>();
	group->spawn_timing = timing;
	group->repeating = repeating;
	auto unit = std::make_shared<WaveUnitData>();
	unit->unit_scene = "enemies/slime";
	group->wave_units_data.push_back(unit);
	return group;
}

std::shared_ptr<game::EnemyData> enemy(std::string id, std::string scene) {
	auto data = std::make_shared<game::EnemyData>();
	data->my_id = std::move(id);
	data->scene = std::move(scene);
	return data;
}

// One 60-second wave of a small zone; every group that falls due is logged
// with the whole seconds of the wave at which it came.
class WaveManagerTest : public ::testing::Test {
protected:
	// Some tests call this again inside a loop to begin a new case, so it must rebuild whatever a
	// wave changes. Replacing the tree destroys the old timer and manager, which the raw pointers
	// do not own, and both random generators are seeded so that the rolls repeat.
	void SetUp() override {
		services = &game::Services::reset_for_tests();
		services->attach_resource_loader(&loader);
		game::run_data().reset();
		game::run_data().set_player_count(1, true);
		game::run_data().current_wave = 3;
		engine::global_rng().seed(7);
		game::utils().rng().seed(11);
		came.clear();
		tree = std::make_unique<engine::SceneTree>();
		zone = std::make_shared<game::ZoneData>();
		wave = std::make_shared<game::WaveData>();
		timer = &tree->root().add_child(std::make_unique<game::WaveTimer>());
		timer->wait_time = 60.0;
		timer->one_shot = true;
		manager = &tree->root().add_child(std::make_unique<WaveManager>());
		manager->elite_group = std::make_shared<WaveGroupData>();
		manager->elite_group->is_boss = true;
		// The time is read at the moment of the signal, in whole seconds, so a group that comes at
		// 15.5 s would be logged as 15.
		manager->group_spawn_timing_reached.connect(manager, [this](std::shared_ptr<WaveGroupData> group) {
			came.push_back({group, timer->get_elapsed_whole_seconds()});
		});
		auto& items = game::ItemService::get();
		items.bosses = {enemy("boss_a", "enemies/bosses/a"), enemy("boss_b", "enemies/bosses/b")};
		items.elites = {enemy("elite_e", "enemies/elites/e")};
	}

	// init() already works on the wave and the effects: it adds extra groups to groups_data and
	// uses up the effects behind them. Anything a test wants to be seen has to be set before this
	// call.
	void start() {
		timer->start();
		manager->init(*timer, zone, wave);
	}
	void seconds(double s) {
		// Adding 0.5 before the cut guards against a product that falls just short of a whole
		// number; 0.1 s makes 6 steps.
		for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) {
			tree->step(TICK);
		}
	}
	// Groups are matched by pointer. A group that the manager copies before announcing it, as it
	// does with boss groups, is not found here.
	std::vector<int> times_of(const std::shared_ptr<WaveGroupData>& group) const {
		std::vector<int> times;
		for (const auto& [g, t] : came) {
			if (g == group) {
				times.push_back(t);
			}
		}
		return times;
	}

	// The order of the members matters: the loader is built from the folder's path, and the tree
	// below is destroyed before the loader and the folder.
	test::TempDir dir;
	engine::ResourceLoader loader{dir.path()};
	game::Services* services = nullptr;
	std::unique_ptr<engine::SceneTree> tree;
	std::shared_ptr<game::ZoneData> zone;
	std::shared_ptr<game::WaveData> wave;
	game::WaveTimer* timer = nullptr;
	WaveManager* manager = nullptr;
	std::vector<std::pair<std::shared_ptr<WaveGroupData>, int>> came;
};

TEST_F(WaveManagerTest, GroupsRepeatAtShrinkingIntervalsAfterEvenAFailedRoll) {
	struct Case {
		double chance;
		std::vector<int> times;
	};
	// The waits are 3, 2.5 and 2 seconds, seen at whole seconds as 13, 16 and 18 after the first
	// time at 10. With chance 0 the roll at 10 fails, yet the three repeats still come, so they
	// are not held back by the chance.
	for (const Case& c : {Case{1.0, {10, 13, 16, 18}}, Case{0.0, {13, 16, 18}}}) {
		SCOPED_TRACE(c.chance);
		SetUp();
		auto group = make_group(10, 3);
		group->spawn_chance = c.chance;
		group->repeating_interval = 3;
		group->reduce_repeating_interval = 0.5;
		group->min_repeating_interval = 1;
		wave->groups_data = {group};
		start();
		seconds(59);
		EXPECT_EQ(times_of(group), c.times);
		// A finished group has to leave both lists; one left behind could come again.
		EXPECT_TRUE(wave->groups_data.empty());
		EXPECT_TRUE(manager->get_groups_to_repeat().empty());
	}
}

TEST_F(WaveManagerTest, AOneSecondWaveChecksItsGroups) {
	timer->wait_time = 1.0;
	auto group = make_group(0);
	wave->groups_data = {group};
	start();
	seconds(1.5);
	// The clock runs past the end of the wave, so this also shows that the group does not come a
	// second time.
	EXPECT_EQ(times_of(group).size(), 1u);
}

TEST_F(WaveManagerTest, BossGroupsFollowTheWave) {
	struct Case {
		int wave;
		bool endless;
		std::vector<std::string> boss_scenes;
		std::size_t elite_groups;
	};
	// Wave 10 expects a boss group that still comes but has lost its units. Wave 20 takes the boss
	// named in bosses_spawn, and endless wave 25 brings both bosses plus one group with an elite.
	const std::vector<Case> cases = {
			{10, false, {}, 0},
			{20, false, {"enemies/bosses/b"}, 0},
			{25, true, {"enemies/bosses/a", "enemies/bosses/b"}, 1},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.wave);
		SetUp();
		auto& run = game::run_data();
		run.current_wave = c.wave;
		run.is_endless_run = c.endless;
		run.bosses_spawn = {engine::Variant("boss_b")};
		game::ItemService::get().elites[0]->zone_id = run.current_zone;
		game::ItemService::get().bosses[0]->zone_id = run.current_zone;
		game::ItemService::get().bosses[1]->zone_id = run.current_zone;
		// The zone ids have just been changed on the item records, so the run catalogue is brought
		// up to date before the manager looks up bosses and elites by zone.
		game::ItemService::get().sync_run_catalogue();
		auto boss_group = make_group(40);
		boss_group->is_boss = true;
		wave->groups_data = {boss_group};
		start();
		seconds(0.1);
		ASSERT_FALSE(came.empty());
		EXPECT_EQ(came[0].second, 0); // bosses come at the wave's start
		std::vector<std::string> scenes;
		for (const auto& unit : came[0].first->wave_units_data) {
			EXPECT_EQ(unit->type, WaveUnitData::BOSS);
			scenes.push_back(unit->unit_scene);
		}
		std::sort(scenes.begin(), scenes.end());
		EXPECT_EQ(scenes, c.boss_scenes);
		EXPECT_FALSE(boss_group->wave_units_data.empty()) << "the content's group is left alone";
		std::size_t elite_groups = 0;
		for (const auto& [group, second] : came) {
			// The boss group is logged first; whatever else came at the start must be an elite
			// group.
			if (group != came[0].first) {
				++elite_groups;
				ASSERT_EQ(group->wave_units_data.size(), 1u); // wave 25: one endless elite
				EXPECT_EQ(group->wave_units_data[0]->unit_scene, "enemies/elites/e");
			}
		}
		EXPECT_EQ(elite_groups, c.elite_groups);
	}
}

TEST_F(WaveManagerTest, TreeGroupsComeAtTheStartWithTreesStartWave) {
	for (int trees_start_wave : {0, 1}) {
		SCOPED_TRACE(trees_start_wave);
		SetUp();
		game::run_data().get_player_effects(0)["trees_start_wave"] = trees_start_wave;
		auto trees = make_group(30);
		trees->is_neutral = true;
		wave->groups_data = {trees};
		start();
		seconds(35);
		EXPECT_EQ(times_of(trees), std::vector<int>{trees_start_wave ? 0 : 30});
	}
}

TEST_F(WaveManagerTest, ADifficultyGateThatFailsKeepsTheGroupAndNeverSpawns) {
	auto gated = make_group(1);
	gated->min_difficulty = 3;
	wave->groups_data = {gated};
	start();
	seconds(20);
	EXPECT_TRUE(came.empty());
	// A failed gate differs from a failed chance roll, after which the group leaves the list.
	EXPECT_EQ(wave->groups_data.size(), 1u);
}

TEST_F(WaveManagerTest, ExtraEnemiesOfABossGroupBecomeEliteGroupsAndTheListEmpties) {
	dir.write("groups/boss_group.json", R"({"is_boss": true, "wave_units_data": [{"type": "boss", "unit_scene": "x"}]})");
	auto& effects = game::run_data().get_player_effects(0);
	// An entry holds a group file, a count and, if wanted, an elite id. The first entry yields two
	// groups whose unit x is replaced by the elite's scene; the two paths that lead out of the
	// content folder yield none.
	effects["extra_enemies_next_wave"] = engine::VariantList{
			engine::VariantList{"groups/boss_group.json", 2, "elite_e"},
			engine::VariantList{"../outside.json", 1},
			engine::VariantList{"/etc/passwd", 1}};
	start();
	ASSERT_EQ(wave->groups_data.size(), 2u);
	for (const auto& group : wave->groups_data) {
		EXPECT_TRUE(group->is_boss);
		ASSERT_EQ(group->wave_units_data.size(), 1u);
		EXPECT_EQ(group->wave_units_data[0]->unit_scene, "enemies/elites/e");
	}
	// The list is emptied once it has been used, so the wave after this one does not get the same
	// enemies again.
	EXPECT_TRUE(effects["extra_enemies_next_wave"].as_list().empty());
}

TEST_F(WaveManagerTest, AddedGroupsAreDueFromTheNextCheck) {
	start();
	seconds(5.5);
	auto late = make_group(3);
	// The group's time of 3 s has already passed at 5.5 s. It is not announced inside add_groups()
	// but at the check for second 6.
	manager->add_groups({late});
	EXPECT_TRUE(came.empty());
	seconds(1);
	EXPECT_EQ(times_of(late), std::vector<int>{6});
}

TEST_F(WaveManagerTest, ExtraLootGroupsComeBetweenFiveSecondsAndTheEndEvenOnAShortClock) {
	auto loot = make_group(1);
	loot->is_loot = true;
	zone->loot_alien_groups = {loot};
	game::run_data().get_player_effects(0)["extra_loot_aliens_next_wave"] = 3;
	timer->wait_time = 12.0;
	start();
	ASSERT_EQ(wave->groups_data.size(), 3u);
	for (const auto& group : wave->groups_data) {
		// The template's own timing of 1 is replaced. On a clock of 12 s the choice narrows to the
		// lower limit, so all three get 5.
		EXPECT_EQ(group->spawn_timing, 5);
	}
	EXPECT_EQ(game::run_data().get_player_effect("extra_loot_aliens_next_wave", 0).as_int(), 0);
}

TEST_F(WaveManagerTest, CleanUpStopsEverything) {
	auto group = make_group(2, 999);
	wave->groups_data = {group};
	start();
	seconds(3);
	manager->clean_up_room();
	const std::size_t before = came.size();
	seconds(20);
	EXPECT_EQ(came.size(), before);
}

} // namespace

namespace {

TEST(WaveManagerScene, TheSceneElitesTemplateComesWithoutUnits) {
	game::Services& services = game::Services::reset_for_tests();
	engine::ResourceLoader loader{test::content_dir()};
	services.attach_resource_loader(&loader);
	auto group = game::WaveManager::load_group("groups/elite_group.json", true);
	ASSERT_NE(group, nullptr);
	EXPECT_TRUE(group->is_boss);
	EXPECT_TRUE(group->wave_units_data.empty()) << "elites are added per wave, never the template's own";
}

} // namespace

namespace {

TEST(WaveManagerScene, TheBaseZonesBossAndElitesAreFoundByZone) {
	game::Services& services = game::Services::reset_for_tests();
	engine::ResourceLoader loader{test::content_dir()};
	const game::ContentErrors errors = game::load_base_catalogue(services, loader);
	ASSERT_FALSE(errors.has_errors()) << errors.to_text();
	auto& run = game::run_data();
	run.reset();
	// The zone is set after reset(), which would otherwise undo it, and before
	// init_bosses_spawn(), which chooses among the bosses of that zone.
	run.current_zone = 0;
	run.init_bosses_spawn();
	EXPECT_FALSE(run.bosses_spawn.empty()) << "the final wave would have no boss";
	EXPECT_FALSE(services.catalogue().get_elite_ids_from_zone(0).empty());
}

} // namespace
