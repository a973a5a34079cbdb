/*
 * Drives an EntitySpawner inside a scene tree and checks what it queues, marks, spawns and
 * removes. Requests wait in queues, turn into birth markers from a pool and then into entities as
 * the tree is stepped; some tests call the spawner directly to skip those stages. Services, run
 * data and the random generators are reached globally and carry over between tests, so SetUp
 * resets and seeds them each time. SetUp has to run before start(), and start() before anything is
 * queued or spawned.
 */
#include "game/global/entity_spawner.h"

#include "game/effects/items/structure_effect.h"
#include "game/effects/items/turret_effect.h"
#include "game/entities/register_entity_types.h"
#include "game/entities/units/enemies/enemy.h"
#include "game/entities/units/unit/unit.h"
#include "game/global/entity_birth.h"
#include "game/singletons/coop_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/ui/hud/wave_timer.h"
#include "game/zones/wave_data.h"
#include "game/zones/wave_group_data.h"
#include "game/zones/wave_unit_data.h"
#include "game/zones/zone_data.h"
#include "tests/support/temp_dir.h"

#include "engine/core/packed_scene.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/class_db.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using game::EntitySpawner;
using game::EntityType;
using game::WaveGroupData;
using game::WaveUnitData;
// Waits are written as tick counts: 60 ticks make one second.
constexpr double TICK = 1.0 / 60.0;

// Small scenes: a player and a tree are plain units, an enemy an Enemy,
// a structure an Entity.
void write_scenes(const test::TempDir& dir) {
	dir.write("player.json", R"({"type": "PackedScene", "root": {"class": "Unit", "name": "Player",
		"properties": {"collision_layers": ["players"], "stats": {"health": 10, "speed": 0}}}})");
	dir.write("enemy.json", R"({"type": "PackedScene", "root": {"class": "Enemy", "name": "Slime",
		"properties": {"collision_layers": ["enemies"], "stats": {"health": 5, "speed": 0}}}})");
	dir.write("tree.json", R"({"type": "PackedScene", "root": {"class": "Unit", "name": "Tree",
		"properties": {"stats": {"health": 5, "speed": 0}}}})");
	dir.write("structure.json", R"({"type": "PackedScene", "root": {"class": "Entity", "name": "Turret"}})");
}

class EntitySpawnerTest : public ::testing::Test {
protected:
	void SetUp() override {
		// The scene files name their classes as text, so the types are registered before
		// player.json is loaded at the end of SetUp.
		engine::register_core_types();
		engine::register_physics_types();
		game::register_entity_types();
		write_scenes(dir);
		services = &game::Services::reset_for_tests();
		services->attach_resource_loader(&loader);
		services->attach_scene_tree(&tree);
		game::run_data().reset();
		game::run_data().set_player_count(1, true);
		game::run_data().current_wave = 3;
		// Both generators are seeded, so random picks repeat from run to run.
		engine::global_rng().seed(3);
		game::utils().rng().seed(5);
		auto zone = std::make_shared<game::ZoneData>();
		// Integer division gives 15 by 12 tiles, which is 960 by 768 at 64 a tile. The exact limit
		// of 1000 by 800 is therefore set by hand once the zone is in place.
		zone->width = 1000 / 64;
		zone->height = 800 / 64;
		game::ZoneService::get().set_current_zone(zone);
		game::ZoneService::get().current_zone_max_position = {1000.0, 800.0};
		wave = std::make_shared<game::WaveData>();
		scene_root = &tree.root().add_child(std::make_unique<engine::Node>());
		entities = &scene_root->add_child(std::make_unique<engine::Node>());
		births_container = &scene_root->add_child(std::make_unique<engine::Node>());
		timer = &scene_root->add_child(std::make_unique<game::WaveTimer>());
		timer->wait_time = 60.0;
		timer->one_shot = true;
		spawner = &scene_root->add_child(std::make_unique<EntitySpawner>());
		spawner->player_scene = loader.load_as<engine::PackedScene>("player.json");
	}

	// Begins a wave. The player count is settled before init, which places that many players, and
	// the wave timer is already running when the spawner receives it.
	void start(int players = 1, engine::Vector2 map_size = {1000.0, 800.0}) {
		if (players != game::run_data().get_player_count()) {
			game::run_data().set_player_count(players, true);
		}
		game::run_data().is_coop_run = players > 1;
		timer->start();
		spawner->init(*entities, *births_container, {0.0, 0.0}, map_size, wave, *timer);
		tree.step(TICK); // the markers join their container
		// The tick above may have moved the delay on. From 0, the next batch falls on the third
		// tick after this call.
		spawner->cur_spawn_delay = 0;
	}
	void ticks(int n) {
		for (int i = 0; i < n; ++i) {
			tree.step(TICK);
		}
	}
	// Builds a group with a single kind of unit. Equal minimum and maximum fix the base number, so
	// only chance, co-op and effects can change the count.
	std::shared_ptr<WaveGroupData> group(std::string scene, WaveUnitData::Type type, int number, double chance = 1.0) {
		auto g = std::make_shared<WaveGroupData>();
		auto unit = std::make_shared<WaveUnitData>();
		unit->type = type;
		unit->unit_scene = std::move(scene);
		unit->min_number = number;
		unit->max_number = number;
		unit->spawn_chance = chance;
		g->wave_units_data.push_back(unit);
		return g;
	}
	// Builds a request by hand, so that a test can fill a queue without a group and knows the
	// position in advance.
	EntitySpawner::SpawnRequest request(std::string scene, EntityType type, engine::Vector2 at) {
		EntitySpawner::SpawnRequest r;
		r.type = type;
		r.scene = loader.load_as<engine::PackedScene>(scene);
		r.position = at;
		return r;
	}
	// Spawns at once, with no queue or marker. The scene is the enemy one whatever the type, so
	// the type alone decides whether it counts as an enemy or a boss.
	game::Enemy* spawn_enemy_now(EntityType type = EntityType::ENEMY) {
		auto scene = loader.load_as<engine::PackedScene>("enemy.json");
		return dynamic_cast<game::Enemy*>(spawner->spawn_entity(*scene, {{500.0, 100.0}, type}));
	}

	test::TempDir dir;
	// Built from dir.path(), so dir must stay declared above it.
	engine::ResourceLoader loader{dir.path()};
	game::Services* services = nullptr;
	engine::SceneTree tree;
	std::shared_ptr<game::WaveData> wave;
	// The tree owns the nodes behind these pointers; SetUp points them at the newest set.
	engine::Node* scene_root = nullptr;
	engine::Node* entities = nullptr;
	engine::Node* births_container = nullptr;
	game::WaveTimer* timer = nullptr;
	EntitySpawner* spawner = nullptr;
	// Written by the death handler of the boss test. It outlives the test body, as does the
	// connection that writes to it.
	std::vector<int> counted;
};

TEST_F(EntitySpawnerTest, PlayersStandAroundTheCentreAndThePoolIsFilled) {
	std::vector<engine::Vector2> seen;
	// Connected before start(), because the players are spawned and announced within it.
	spawner->players_spawned.connect(spawner, [&](std::shared_ptr<const EntitySpawner::PlayerList> players) {
		for (const auto& player : *players) {
			seen.push_back(player.get()->get_global_position());
		}
	});
	start(4);
	// The centre of the map is (500, 400). Four players fill a 2 by 2 grid with steps of 100, row
	// by row, and the second one stands on the centre itself.
	const std::vector<engine::Vector2> expected = {{400, 400}, {500, 400}, {400, 500}, {500, 500}};
	EXPECT_EQ(seen, expected);
	// No birth is under way yet, so the whole pool is available, and each marker is already a
	// child of the container.
	EXPECT_EQ(spawner->available_births.size(), 50u);
	EXPECT_EQ(births_container->get_child_count(), 50);
	EXPECT_EQ(entities->get_child_count(), 4);
}

TEST_F(EntitySpawnerTest, GroupCountsFollowChanceEffectsAndKind) {
	start(2);
	// The second player adds half, so enemy numbers are multiplied by 1.5 here.
	game::CoopService::get().additional_enemies_per_coop_player = 0.5;
	// The set of counts must match exactly: an outcome that never turns up fails the case just as
	// an unexpected one does. A null effect leaves the effects at zero.
	struct Case {
		const char* name;
		std::shared_ptr<WaveGroupData> g;
		const char* effect;
		int effect_value;
		std::set<std::size_t> counts;
		std::vector<EntitySpawner::SpawnRequest>* queue;
	};
	auto loot = group("enemy.json", WaveUnitData::ENEMY, 2);
	loot->is_loot = true;
	auto boss_of_enemies = group("enemy.json", WaveUnitData::ENEMY, 2);
	// The flag sends the group to the boss queue while its requests keep the type ENEMY. Co-op
	// still applies: 2 * 1.5 = 3.
	boss_of_enemies->is_boss = true;
	// An effect of -200 takes 3 enemies down to 1, not to 0 or below. Loot keeps its plain 2
	// despite two players and an effect of 100. One tree plus 1 from each of the two players makes
	// 3.
	const std::vector<Case> cases = {
			// 4 * 1.5 (co-op) = 6, times 0.4 = 2.4: 2, or 3 when the roll on 0.4 succeeds.
			{"fraction", group("enemy.json", WaveUnitData::ENEMY, 4, 0.4), nullptr, 0, {2, 3}, &spawner->queue_to_spawn},
			{"no chance", group("enemy.json", WaveUnitData::ENEMY, 4, 0.0), nullptr, 0, {0}, &spawner->queue_to_spawn},
			{"fewer enemies", group("enemy.json", WaveUnitData::ENEMY, 3), "number_of_enemies", -200, {1},
					&spawner->queue_to_spawn},
			{"loot ignores co-op and effects", loot, "number_of_enemies", 100, {2}, &spawner->queue_to_spawn},
			{"trees", group("tree.json", WaveUnitData::NEUTRAL, 1), "trees", 1, {3}, &spawner->queue_to_spawn_trees},
			{"boss group", boss_of_enemies, nullptr, 0, {3}, &spawner->queue_to_spawn_bosses},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Effects live in the run data and would leak from one case into the next.
		game::run_data().get_player_effects(0)["number_of_enemies"] = 0;
		game::run_data().get_player_effects(0)["trees"] = 0;
		game::run_data().get_player_effects(1)["trees"] = 0;
		if (c.effect) {
			game::run_data().get_player_effects(0)[c.effect] = c.effect_value;
			// Only the tree effect goes to both players, which shows that their values add up. For
			// the other cases this also puts the second player's value back to 0.
			game::run_data().get_player_effects(1)[c.effect] = std::string(c.effect) == "trees" ? 1 : 0;
		}
		std::set<std::size_t> counts;
		// One roll shows one outcome. Over 40 rolls the odds of never seeing the 3 in the fraction
		// case are 0.6 to the power of 40, far below one in a million.
		for (int roll = 0; roll < 40; ++roll) {
			// Without this the requests of earlier rolls would be counted again, since no tick
			// runs here to drain the queue.
			c.queue->clear();
			spawner->on_group_spawn_timing_reached(c.g);
			counts.insert(c.queue->size());
		}
		EXPECT_EQ(counts, c.counts);
		for (const auto& r : *c.queue) {
			EXPECT_EQ(r.type, static_cast<EntityType>(c.g->wave_units_data[0]->type));
		}
		c.queue->clear();
	}
}

TEST_F(EntitySpawnerTest, BatchesComeEveryThreeTicksNewestFirstAndBigQueuesDrainFaster) {
	start();
	for (int i = 0; i < 3; ++i) {
		// The x coordinate records the order of pushing: 100, 101, 102.
		spawner->queue_to_spawn.push_back(request("enemy.json", EntityType::ENEMY, {100.0 + i, 100.0}));
	}
	std::vector<int> started_at;
	// Nine ticks are far less than the second a marker lasts, so births can only grow here and
	// each growth is one batch.
	for (int tick = 1; tick <= 9; ++tick) {
		const std::size_t before = spawner->births.size();
		ticks(1);
		if (spawner->births.size() > before) {
			started_at.push_back(tick);
		}
	}
	EXPECT_EQ(started_at, (std::vector<int>{3, 6, 9}));
	ASSERT_EQ(spawner->births.size(), 3u);
	// The first marker has x = 102, the request pushed last: the queue is taken from its back.
	EXPECT_DOUBLE_EQ(spawner->births[0].get()->get_global_position().x, 102.0);

	// Both sides of the threshold: with 119 waiting a batch takes one request, with 120 it takes
	// two.
	for (const auto& [waiting, taken] : std::vector<std::pair<int, std::size_t>>{{119, 1}, {120, 2}}) {
		SCOPED_TRACE(waiting);
		spawner->queue_to_spawn.assign(static_cast<std::size_t>(waiting),
				request("enemy.json", EntityType::ENEMY, {100.0, 100.0}));
		// Starts the count afresh, so that exactly one batch falls within the three ticks below.
		spawner->cur_spawn_delay = 0;
		ticks(3);
		EXPECT_EQ(spawner->queue_to_spawn.size(), static_cast<std::size_t>(waiting) - taken);
	}
}

TEST_F(EntitySpawnerTest, AMarkerGivesBirthAfterASecondAndBossGroupsOfEnemiesCountAsEnemies) {
	start();
	std::vector<game::Entity*> spawned;
	spawner->enemy_spawned.connect(spawner, [&](game::Entity* e) { spawned.push_back(e); });
	spawner->queue_to_spawn_bosses.push_back(request("enemy.json", EntityType::ENEMY, {800.0, 100.0}));
	// The marker appears on the third tick and needs 60 more. After 59 of them nothing may have
	// been born; the single tick below completes the second.
	ticks(3 + 59);
	EXPECT_TRUE(spawned.empty());
	ticks(1);
	ASSERT_EQ(spawned.size(), 1u);
	// The request came through the boss queue, but its type ENEMY decides the list it joins.
	EXPECT_EQ(spawner->enemies.size(), 1u);
	EXPECT_TRUE(spawner->bosses.empty());
	EXPECT_TRUE(spawner->births.empty());
	// The used marker has gone back to the pool, which is full again.
	EXPECT_EQ(spawner->available_births.size(), 50u);
	EXPECT_EQ(spawned[0]->get_global_position(), engine::Vector2(800.0, 100.0));
}

TEST_F(EntitySpawnerTest, TheEnemyCapKillsTheExcessWithoutLootAndCountsIt) {
	for (const auto& [players, cap] : std::vector<std::pair<int, int>>{{1, 100}, {4, 137}}) {
		SCOPED_TRACE(players);
		// The fixture has no TearDown of its own, so the renewal comes from SetUp: it resets the
		// shared state and adds a new spawner under another scene root of the same tree.
		TearDown();
		SetUp();
		start(players);
		EXPECT_EQ(spawner->get_enemy_cap(), cap);
		for (int i = 0; i < cap + 5; ++i) {
			spawn_enemy_now();
		}
		// Gathered before the cut, because killed enemies leave the spawner's lists and could not
		// be found there afterwards.
		std::vector<game::Enemy*> all;
		for (auto* e : spawner->get_all_enemies()) {
			all.push_back(dynamic_cast<game::Enemy*>(e));
		}
		// A group of zero units with zero chance queues nothing. The call is made for the cap
		// check that comes with it.
		spawner->on_group_spawn_timing_reached(group("enemy.json", WaveUnitData::ENEMY, 0, 0.0));
		EXPECT_EQ(static_cast<int>(spawner->enemies.size()), cap);
		EXPECT_EQ(spawner->enemies_removed_for_perf, 5);
		int dead_without_loot = 0;
		for (auto* e : all) {
			dead_without_loot += e->dead && !e->can_drop_loot ? 1 : 0;
		}
		EXPECT_EQ(dead_without_loot, 5);
	}
}

TEST_F(EntitySpawnerTest, StructuresComeOnTheirTimerAndTheOldestCountMakesRoom) {
	auto structure = [](int cooldown) {
		auto effect = std::make_shared<game::StructureEffect>();
		effect->text_key = "effect_garden";
		effect->scene = "structure.json";
		effect->value = 1;
		effect->spawn_cooldown = cooldown;
		return effect;
	};
	auto once = structure(-1);
	auto every_three = structure(3);
	game::run_data().get_player_effects(0)["structures"] = engine::VariantList{once, every_three};
	start();
	spawner->set_physics_process(false); // no batch takes the requests away
	// Stopped so that the handler runs only when the loop calls it, once for each second.
	spawner->get_node<engine::Timer>("StructureTimer")->stop();
	std::vector<std::pair<int, std::size_t>> queued; // (second of the wave, requests waiting)
	for (int second = 1; second <= 7; ++second) {
		// Places the wave at a given second: for second 3 the timer has 57 left of a wait time of
		// 60. The wait time is set after start(), so that the difference between the two gives the
		// second.
		timer->start(60.0 - second);
		timer->wait_time = 60.0;
		spawner->_on_StructureTimer_timeout();
		queued.emplace_back(second, spawner->queues_to_spawn_structures[0].size());
		// Emptied each time, so the recorded size is what this second alone has added.
		spawner->queues_to_spawn_structures[0].clear();
	}
	// Second 1 brings both effects. The one with cooldown -1 never returns, while the one with
	// cooldown 3 comes again at seconds 3 and 6.
	const std::vector<std::pair<int, std::size_t>> expected = {{1, 2}, {2, 0}, {3, 1}, {4, 0}, {5, 0}, {6, 1}, {7, 0}};
	EXPECT_EQ(queued, expected);

	auto scene = loader.load_as<engine::PackedScene>("structure.json");
	std::vector<game::Entity*> built;
	for (int i = 0; i < 101; ++i) {
		built.push_back(spawner->spawn_entity(*scene, {{300.0, 300.0}, EntityType::STRUCTURE}));
	}
	// With 101 built and one more on its way, exactly one of the built ones has died and 100 stay
	// listed. The newcomer is still a marker and not among them.
	spawner->spawn_entity_birth(request("structure.json", EntityType::STRUCTURE, {200.0, 200.0}));
	int dead = 0;
	for (auto* s : built) {
		dead += s->dead ? 1 : 0;
	}
	EXPECT_EQ(dead, 1);
	EXPECT_EQ(spawner->structures.size(), 100u);
}

TEST_F(EntitySpawnerTest, MainSeesADyingBossStillCounted) {
	start();
	// Each boss gets its death handler as it spawns, placed ahead of the other handlers. It
	// therefore runs before the spawner drops the boss and reads 2; once die() has returned the
	// count is 1.
	spawner->enemy_spawned.connect(spawner, [&](game::Entity* e) {
		e->died.connect(
				spawner, [&](game::Entity*, const game::Entity::DieArgs&) { counted.push_back(spawner->get_nb_bosses_and_elites_alive()); },
				engine::Connect::FIRST);
	});
	game::Enemy* first = spawn_enemy_now(EntityType::BOSS);
	spawn_enemy_now(EntityType::BOSS);
	first->die();
	EXPECT_EQ(counted, std::vector<int>{2});
	EXPECT_EQ(spawner->get_nb_bosses_and_elites_alive(), 1);
}

TEST_F(EntitySpawnerTest, RandomEnemyIgnoresOnlyTheOneAsked) {
	start();
	EXPECT_EQ(spawner->get_rand_enemy(), nullptr);
	game::Enemy* only = spawn_enemy_now();
	// With its sole enemy excluded the answer is null, not a fallback to that enemy.
	EXPECT_EQ(spawner->get_rand_enemy(only), nullptr);
	EXPECT_EQ(spawner->get_rand_enemy(), only);
	game::Enemy* other = spawn_enemy_now();
	// A pick that disregarded the exclusion would pass a single draw half the time, but ten in a
	// row only about once in a thousand.
	for (int i = 0; i < 10; ++i) {
		EXPECT_EQ(spawner->get_rand_enemy(only), other);
	}
}

TEST_F(EntitySpawnerTest, NothingSpawnsAfterCleanUp) {
	start();
	game::Enemy* enemy = spawn_enemy_now();
	spawner->queue_to_spawn.push_back(request("enemy.json", EntityType::ENEMY, {800.0, 100.0}));
	// Turns the request into a marker, so the clean-up meets a living enemy and a birth under way
	// at once.
	ticks(3);
	ASSERT_EQ(spawner->births.size(), 1u);
	spawner->clean_up_room();
	EXPECT_TRUE(enemy->dead);
	EXPECT_TRUE(spawner->queue_to_spawn.empty());
	// Late calls, as from a group timing or an enemy summoning another, must add nothing once the
	// room is cleaned up.
	spawner->on_group_spawn_timing_reached(group("enemy.json", WaveUnitData::ENEMY, 3));
	spawner->on_enemy_wanted_to_spawn_an_enemy(loader.load_as<engine::PackedScene>("enemy.json"), {1, 1}, nullptr, -1);
	// Dead bodies may still leave the tree, so the count may fall but not rise. The 120 ticks are
	// twice the life of a marker, enough for a surviving birth to show itself.
	const int bodies = entities->get_child_count();
	ticks(120);
	EXPECT_TRUE(spawner->queue_to_spawn.empty());
	EXPECT_TRUE(spawner->queue_to_spawn_summons.empty());
	EXPECT_LE(entities->get_child_count(), bodies);
}

} // namespace

namespace {

TEST_F(EntitySpawnerTest, TheTurretLimitChoosesWhatSpawnsAndKeepsThePlayersList) {
	auto turret = [](const char* text_key) {
		auto effect = std::make_shared<game::TurretEffect>();
		effect->text_key = text_key;
		effect->scene = "structure.json";
		effect->value = 1;
		return effect;
	};
	// The three differ only in their text key, so the ranking rests on it. The weakest stands
	// first in the list, so merely keeping the first two would choose wrongly.
	auto weak = turret("effect_turret_healing");
	auto strong = turret("effect_turret_rocket");
	auto middle = turret("effect_turret_flame");
	auto& effects = game::run_data().get_player_effects(0);
	effects["structures"] = engine::VariantList{weak, strong, middle};
	effects["max_turret_count"] = 2;
	start();
	const engine::VariantList& chosen = spawner->get_structures_to_spawn(0);
	ASSERT_EQ(chosen.size(), 2u);
	EXPECT_EQ(chosen[0].as<game::TurretEffect>(), strong.get());
	EXPECT_EQ(chosen[1].as<game::TurretEffect>(), middle.get());
	EXPECT_EQ(game::run_data().get_player_effect("structures", 0).as_list().size(), 3u)
			<< "a higher limit next wave brings the cut turret back";
}

} // namespace

namespace {

// Every draw on a whole-map group takes two numbers of the seeded generator.
int redraws_to_place(EntitySpawner& spawner, double extra_distance) {
	WaveGroupData group;
	WaveUnitData unit;
	unit.additional_min_distance_from_player = extra_distance;
	// The search draws from this generator, and the reference below starts from the same seed.
	// Where the two sequences meet again tells how many numbers were used.
	game::utils().rng().seed(9);
	spawner.get_spawn_pos_away_from_players({20.0, 20.0}, {20.0, 20.0}, group, unit);
	const std::uint32_t next = game::utils().rng().randi();
	engine::RandomNumberGenerator reference(9);
	// A copy is tried at each position so that the reference itself moves only by the two numbers
	// of one draw. If 1000 draws bring no match the result is -1.
	for (int draws = 0; draws < 1000; ++draws) {
		engine::RandomNumberGenerator copy = reference;
		if (copy.randi() == next) {
			return draws;
		}
		reference.randf();
		reference.randf();
	}
	return -1;
}

TEST_F(EntitySpawnerTest, APlaceNearAPlayerIsSearchedUntilTheDistanceFallsTo25) {
	start(1, {40.0, 40.0}); // no point of the map is 30 away from its player in the middle
	// The corners are about 28.3 from the player at (20, 20), so no draw can succeed until the
	// required distance has shrunk below that. The exact counts belong to seed 9.
	EXPECT_EQ(redraws_to_place(*spawner, 0.0), 55);
	EXPECT_EQ(redraws_to_place(*spawner, 100.0), 75) << "an extra distance searches longer";
}

} // namespace
