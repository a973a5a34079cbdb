/*
 * Checks how the wave scene turns the effects held in run data into damage, temporary stats,
 * linked stats and rebuilt weapons or turrets. What the scene reads at set-up, such as links and
 * items, goes into the run before open(), which steps one tick and stores the scene and its
 * spawner for the other helpers. A test then causes a change through a run signal, a death, a
 * health update or gold, and compares stats or per-player reload counts with values taken just
 * before. Player indices count from 0, so the "player 2" of the messages is index 1.
 */
#include "game/main/main.h"

#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/entities/register_entity_types.h"
#include "game/items/character_data.h"
#include "game/items/item_data.h"
#include "game/items/weapon_data.h"
#include "game/entities/structures/turret.h"
#include "game/entities/units/player/player.h"
#include "game/entities/units/unit/unit.h"
#include "game/global/entity_spawner.h"
#include "game/main/register_main_types.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/linked_stats.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"
#include "game/visual_effects/register_visual_effect_types.h"
#include "game/weapons/ranged_weapon_stats.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_stats.h"
#include "tests/game/main/main_scene_test.h"
#include "tests/support/test_paths.h"

#include "engine/core/class_db.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/ui/register_ui_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::Main;
using main_test::TICK;

// The real wave scene over the base zone and catalogue: two hikers at wave 1
// with no spawn groups, so that only the units a test places are alive.
class MainStatEffectsTest : public main_test::MainSceneTest {
protected:
	// The base set-up goes first because it resets the services and loads the catalogue in which
	// start_coop_hikers() looks up its character. With 100 maximum health, a value given to
	// set_health() reads as a percentage, and 50 is exactly half.
	void SetUp() override {
		MainSceneTest::SetUp();
		game::DebugService::get().flags.no_enemies = true;
		start_coop_hikers(1, 100);
	}
	// Hides the base open() so that the scene and spawner are remembered. player(), dummy() and
	// set_health() go through these two pointers and can be used only after this call.
	Main& open() {
		main = &MainSceneTest::open();
		spawner = main->get_node<game::EntitySpawner>("EntitySpawner");
		return *main;
	}
	// Sixty ticks are one second of game time, so step(3 * 60) lets three seconds pass.
	void step(int ticks) {
		for (int i = 0; i < ticks; ++i) {
			tree.step(TICK);
		}
	}
	game::Player& player(int i) {
		return *dynamic_cast<game::Player*>(main->get_players()[static_cast<std::size_t>(i)].get());
	}
	// Spawns straight through the spawner, without a marker or a delay, so the unit is counted and
	// can be hit before the next tick. NEUTRAL makes a unit that the run counts as a living tree.
	game::Unit& dummy(int health = 20, game::EntityType type = game::EntityType::ENEMY) {
		auto scene = loader.load_as<engine::PackedScene>("scenes/units/test_dummy.json");
		auto* unit = dynamic_cast<game::Unit*>(spawner->spawn_entity(*scene, {{300.0, 300.0}, type}));
		// Current and maximum health are set together, so the unit starts full and a hit reads as
		// a plain difference, such as 20 to 19.
		unit->max_stats.health = unit->current_stats.health = health;
		return *unit;
	}
	// Builds one stat-damage entry: the stat, the percentage of it dealt, the chance in percent
	// and, if given, the tracking key. An empty key is left out, which gives a list of three
	// values instead of four.
	static engine::VariantList entry(const std::string& stat, int percent, int chance, const std::string& key = "") {
		engine::VariantList made{stat, percent, chance};
		if (!key.empty()) {
			made.push_back(key);
		}
		return made;
	}
	// As when an item with the link is bought: the linked layer learns what the player follows.
	static void link(int player_index, const std::string& source, int step) {
		// Replaces the player's links by a single one that gives 1 armour for each full `step` of
		// the source: with a step of 30, 65 materials give 2. The reset has to follow the
		// assignment, since it is what picks up the new list.
		game::run_data().get_player_effects(player_index)["stat_links"] =
				engine::VariantList{engine::VariantList{"stat_armor", 1, source, step, false}};
		game::LinkedStats::get().reset_player(player_index);
	}
	// Returns -1 for a key that has no tracked value, which keeps that case apart from a tracked
	// 0.
	static long long tracked(const std::string& key, int player_index) {
		const engine::Variant* value = game::run_data().get_tracked_value(key, player_index);
		return value ? value->as_int() : -1;
	}
	// Writing the field tells nobody, so the signal is emitted by hand; it is how the scene hears
	// of the change and compares the health with half the maximum.
	void set_health(int player_index, int health) {
		game::Player& body = player(player_index);
		body.current_stats.health = health;
		body.health_updated.emit(&body, health, body.max_stats.health);
	}
	Main* main = nullptr;
	game::EntitySpawner* spawner = nullptr;
};

TEST_F(MainStatEffectsTest, StatDamageRollsSumsAndHitsAnUncharmedEnemy) {
	open();
	game::run_data().get_player_effects(0)["stat_armor"] = 1;
	game::Unit& target = dummy();
	// Half of 1 armour is still 1 damage.
	game::DamageResult dealt = main->handle_stat_damages(engine::VariantList{entry("stat_armor", 50, 100)}, 0);
	// The hit lands inside the call, so no tick is needed before the dummy's health goes from 20
	// to 19.
	EXPECT_EQ(dealt.damage_dealt, 1);
	EXPECT_EQ(target.current_stats.health, 19);
	// A chance of 0 never fires.
	for (int i = 0; i < 50; ++i) {
		// Repeated because the chance is a random roll: one miss could also happen with a small
		// chance above zero.
		dealt = main->handle_stat_damages(engine::VariantList{entry("stat_armor", 100, 0)}, 0);
		EXPECT_EQ(dealt, game::DamageResult{});
	}
	EXPECT_EQ(target.current_stats.health, 19);
	EXPECT_EQ(main->handle_stat_damages(engine::VariantList{}, 0), game::DamageResult{});
	// With only a charmed enemy alive nothing is dealt.
	spawner->charmed_enemies.emplace_back(&target);
	// The same entry dealt 1 damage above, so the empty result here comes from the charm alone.
	EXPECT_EQ(main->handle_stat_damages(engine::VariantList{entry("stat_armor", 50, 100)}, 0), game::DamageResult{});
	EXPECT_EQ(target.current_stats.health, 19);
}

TEST_F(MainStatEffectsTest, StatDamageWithNoEnemyAliveDealsNothing) {
	open();
	game::run_data().get_player_effects(0)["stat_armor"] = 10;
	EXPECT_EQ(main->handle_stat_damages(engine::VariantList{entry("stat_armor", 100, 100)}, 0), game::DamageResult{});
	// No tick passes between die() and the next call, so a unit must stop being a target as soon
	// as it dies, not when it is later removed from the tree.
	game::Unit& gone = dummy();
	gone.die();
	EXPECT_EQ(main->handle_stat_damages(engine::VariantList{entry("stat_armor", 100, 100)}, 0), game::DamageResult{});
}

TEST_F(MainStatEffectsTest, DamageDealtIsSharedAmongTrackingKeysInOrder) {
	open();
	game::run_data().get_player_effects(0)["stat_armor"] = 10;
	const long long a = tracked("item_riposte", 0);
	const long long b = tracked("item_turret", 0);
	// Both keys must already be tracked. Otherwise tracked() would give -1 and the sums below
	// would start from a marker instead of a real total.
	ASSERT_GE(a, 0);
	ASSERT_GE(b, 0);
	dummy(15);
	// Each entry is worth 10, so the full value is 20, but the dummy has only 15 health to lose.
	// The first key is credited with its whole 10 and the second with the 5 that remain.
	const engine::VariantList both{entry("stat_armor", 100, 100, "item_riposte"), entry("stat_armor", 100, 100, "item_turret")};
	const game::DamageResult dealt = main->handle_stat_damages(both, 0);
	EXPECT_EQ(dealt.full_value, 20);
	EXPECT_EQ(dealt.damage_dealt, 15);
	EXPECT_EQ(tracked("item_riposte", 0), a + 10);
	EXPECT_EQ(tracked("item_turret", 0), b + 5);

	// An entry without a key is dealt but tracked nowhere; the keyed one keeps its share.
	dummy(15);
	// The first dummy died of the 20 damage, so a fresh one takes this hit. The keyed entry gains
	// its full 10, from b + 5 to b + 15: the entry without a key stands before it but uses up none
	// of the 15 dealt.
	const engine::VariantList mixed{entry("stat_armor", 100, 100), entry("stat_armor", 100, 100, "item_turret")};
	EXPECT_EQ(main->handle_stat_damages(mixed, 0).damage_dealt, 15);
	EXPECT_EQ(tracked("item_turret", 0), b + 15);
	EXPECT_EQ(tracked("item_riposte", 0), a + 10);
}

TEST_F(MainStatEffectsTest, AHealDealsTheHealersStatDamage) {
	auto& run = game::run_data();
	run.get_player_effects(1)["stat_armor"] = 4;
	// Only index 1 gets the effect, so the second half of the test can tell whose heal set off the
	// damage.
	run.get_player_effects(1)["dmg_when_heal"] = engine::VariantList{entry("stat_armor", 100, 100)};
	open();
	game::Unit& target = dummy();
	// Health is lowered first so that the heal has room to count. The heal of 5 then gives 55, and
	// 100 percent of 4 armour takes the dummy from 20 to 16.
	set_health(1, 50);
	run.healing_effect.emit(5, 1, "");
	EXPECT_EQ(player(1).current_stats.health, 55);
	EXPECT_EQ(target.current_stats.health, 16);
	// Player 1 healing deals nothing of player 2's.
	set_health(0, 50);
	run.healing_effect.emit(5, 0, "");
	EXPECT_EQ(player(0).current_stats.health, 55);
	EXPECT_EQ(target.current_stats.health, 16);
}

TEST_F(MainStatEffectsTest, HalfHealthStatsComeAndGoOnceAtTheCrossing) {
	auto& run = game::run_data();
	run.get_player_effects(0)["stats_below_half_health"] = engine::VariantList{engine::VariantList{"stat_armor", 5}};
	open();
	int added = 0;
	int removed = 0;
	// The handlers count only signals for 5 armour on player 0; the comparison adds 1 when it
	// holds and 0 otherwise. Other stats that change meanwhile leave the totals alone.
	run.stat_added.connect([&](std::string stat, int value, double, int index) {
		added += stat == "stat_armor" && value == 5 && index == 0;
	});
	run.stat_removed.connect([&](std::string stat, int value, double, int index) {
		removed += stat == "stat_armor" && value == 5 && index == 0;
	});
	auto armor = [] { return game::TempStats::get().get_stat("stat_armor", 0); };
	struct Case {
		int health;
		bool under;
		int added, removed;
	};
	// The cases run in order on one scene and their counts are running totals. Falling to 49 adds
	// the stats once and 40 does not add them again. At 50 they are removed, because exactly half
	// is not under half, and 100 does not remove them a second time.
	for (const Case& c : {Case{60, false, 0, 0}, Case{49, true, 1, 0}, Case{40, true, 1, 0}, Case{50, false, 1, 1},
				 Case{100, false, 1, 1}}) {
		SCOPED_TRACE(c.health);
		set_health(0, c.health);
		EXPECT_EQ(main->is_under_half_health(0), c.under);
		EXPECT_EQ(armor(), c.under ? 5.0 : 0.0);
		EXPECT_EQ(added, c.added);
		EXPECT_EQ(removed, c.removed);
		// The run keeps its own copy of the health, which must follow each update and not only the
		// crossings.
		EXPECT_EQ(run.players_data[0].current_health, c.health);
	}
	EXPECT_FALSE(main->is_under_half_health(1));
}

TEST_F(MainStatEffectsTest, APlayerStartingBelowHalfHealthHasTheStatsFromTheStart) {
	auto& run = game::run_data();
	run.get_player_effects(0)["stats_below_half_health"] = engine::VariantList{engine::VariantList{"stat_armor", 5}};
	// Starts the player at 40 percent of 100, which is under half. No set_health() follows, so the
	// stats must come from the set-up itself.
	run.get_player_effects(0)["hp_start_wave"] = 40;
	open();
	EXPECT_TRUE(main->is_under_half_health(0));
	EXPECT_EQ(game::TempStats::get().get_stat("stat_armor", 0), 5.0);
}

// Opening the scene clears both counters, and from then on each spawn or death changes the counter
// of its type at once, without a tick.
TEST_F(MainStatEffectsTest, LivingCountersFollowSpawnsAndDeaths) {
	auto& run = game::run_data();
	run.current_living_enemies = 7; // left over from an earlier wave
	run.current_living_trees = 3;
	open();
	EXPECT_EQ(run.current_living_enemies, 0);
	EXPECT_EQ(run.current_living_trees, 0);
	EXPECT_EQ(main->get_enemy_change_throttle(), nullptr) << "no stat follows living enemies";
	game::Unit& first = dummy();
	dummy();
	game::Unit& tree_unit = dummy(20, game::EntityType::NEUTRAL);
	EXPECT_EQ(run.current_living_enemies, 2);
	EXPECT_EQ(run.current_living_trees, 1);
	first.die();
	tree_unit.die();
	EXPECT_EQ(run.current_living_enemies, 1);
	EXPECT_EQ(run.current_living_trees, 0);
}

TEST_F(MainStatEffectsTest, ATreeLinkedPlayerReloadsAtEveryTreeChange) {
	link(1, "living_tree", 1);
	open();
	// Taken after open(), because the set-up reloads stats too and would otherwise be counted.
	const auto before = main->get_reload_counts();
	game::Unit& a = dummy(20, game::EntityType::NEUTRAL);
	dummy(20, game::EntityType::NEUTRAL);
	a.die();
	// Two spawns and one death make three reloads: tree changes are not throttled as enemy changes
	// are. One tree is left standing, hence the 1 armour below.
	EXPECT_EQ(main->get_reload_counts()[1], before[1] + 3);
	EXPECT_EQ(main->get_reload_counts()[0], before[0]);
	EXPECT_EQ(game::LinkedStats::get().get_stat("stat_armor", 1), 1.0);
}

// The first change after a quiet time reloads at once, and changes that follow closely are
// gathered into one later reload. The trailing reload must fall between 50 and 65 ticks after the
// first death, which is about one second.
TEST_F(MainStatEffectsTest, EnemyCountReloadsAreThrottledWithOneTrailingReload) {
	link(0, "living_enemy", 1);
	open();
	ASSERT_NE(main->get_enemy_change_throttle(), nullptr);
	std::vector<game::Unit*> enemies;
	for (int i = 0; i < 10; ++i) {
		enemies.push_back(&dummy());
	}
	// The throttle has to be idle again before the deaths begin, or the first death would be held
	// back too and the count below would not rise at once.
	step(3 * 60); // the spawns' reloads, trailing one included, are over
	EXPECT_EQ(game::LinkedStats::get().get_stat("stat_armor", 0), 10.0);
	const auto before = main->get_reload_counts();

	// All ten die without a tick in between. The immediate reload happens during the first death,
	// so it sees nine enemies; the trailing one reads the count when it runs and finds none.
	for (game::Unit* enemy : enemies) {
		enemy->die();
	}
	EXPECT_EQ(main->get_reload_counts()[0], before[0] + 1) << "the first death reloads at once";
	EXPECT_EQ(game::LinkedStats::get().get_stat("stat_armor", 0), 9.0);
	step(50);
	EXPECT_EQ(main->get_reload_counts()[0], before[0] + 1);
	step(15);
	EXPECT_EQ(main->get_reload_counts()[0], before[0] + 2) << "one trailing reload for the other nine";
	EXPECT_EQ(game::LinkedStats::get().get_stat("stat_armor", 0), 0.0);
	step(3 * 60);
	EXPECT_EQ(main->get_reload_counts()[0], before[0] + 2) << "no change, no reload";
	EXPECT_EQ(main->get_reload_counts()[1], before[1]) << "player 2 follows no enemy count";
}

// A bucket is the number of whole steps in the gold. With a step of 30, 59 is in bucket 1, while
// 60, 65 and 89 are all in bucket 2, so only a move into another bucket needs a reload.
TEST_F(MainStatEffectsTest, GoldLinkedStatsReloadWhenTheGoldCrossesABucketPerPlayer) {
	auto& run = game::run_data();
	link(0, "materials", 30);
	link(1, "materials", 30);
	open();
	// add_gold() takes an amount and not a total, so the difference is passed: going from 59 to 60
	// adds 1.
	auto set_gold = [&](int gold, int i) { run.add_gold(gold - run.get_player_gold(i), i); };
	set_gold(59, 0);
	set_gold(59, 1);
	const auto before = main->get_reload_counts();
	set_gold(60, 0);
	EXPECT_EQ(main->get_reload_counts()[0], before[0] + 1) << "59 to 60 crosses from 1 to 2";
	set_gold(89, 0);
	EXPECT_EQ(main->get_reload_counts()[0], before[0] + 1) << "60 to 89 stays in 2";
	// Player 2's bucket is their own: reaching bucket 2 after player 1 did still reloads.
	set_gold(65, 1);
	EXPECT_EQ(main->get_reload_counts()[1], before[1] + 1);
	EXPECT_EQ(main->get_reload_counts()[0], before[0] + 1);
	EXPECT_EQ(game::LinkedStats::get().get_stat("stat_armor", 1), 2.0);
}

TEST_F(MainStatEffectsTest, AReloadRebuildsTheWeaponsAndStructuresOfThatPlayer) {
	auto& run = game::run_data();
	run.add_item(game::ItemService::get_element(game::ItemService::get().items, "item_turret"), 1);
	run.add_weapon(game::ItemService::get().find_weapon("weapon_knife_1"), 0);
	open();
	// Gives the turret time to be placed; it is not looked for right after open().
	step(3 * 60);
	ASSERT_EQ(spawner->structures.size(), 1u);
	auto* turret = dynamic_cast<game::Turret*>(spawner->structures.front().get());
	ASSERT_NE(turret, nullptr);
	ASSERT_FALSE(player(0).get_current_weapons().empty());
	game::Weapon* weapon = player(0).get_current_weapons().front();
	const int weapon_damage = weapon->current_stats->damage;
	const int turret_damage = turret->stats->damage;
	// Both players' effects change before either reload. A reload that reached too far would
	// therefore show at once, as the turret of index 1 would gain damage during the reload of
	// index 0.
	run.get_player_effects(0)["stat_percent_damage"] = 100;
	run.get_player_effects(1)["stat_engineering"] = 20;
	main->reload_stats(0);
	EXPECT_GT(weapon->current_stats->damage, weapon_damage);
	EXPECT_EQ(turret->stats->damage, turret_damage) << "player 2's turret waits for player 2's reload";
	main->reload_stats(1);
	EXPECT_GT(turret->stats->damage, turret_damage);
}

TEST_F(MainStatEffectsTest, AWeaponAskingForTurretReloadsReadiesOffensiveTurrets) {
	auto& run = game::run_data();
	run.add_item(game::ItemService::get_element(game::ItemService::get().items, "item_turret"), 0);
	run.add_weapon(game::ItemService::get().find_weapon("weapon_knife_1"), 0);
	open();
	step(3 * 60);
	ASSERT_EQ(spawner->structures.size(), 1u);
	auto* turret = dynamic_cast<game::Turret*>(spawner->structures.front().get());
	ASSERT_NE(turret, nullptr);
	// Far too long to run out by itself, and no tick follows, so a cooldown of 0 can only come
	// from the signal emitted below.
	turret->set_cooldown(500.0);
	ASSERT_FALSE(player(0).get_current_weapons().empty());
	player(0).get_current_weapons().front()->wanted_to_reset_turrets_cooldown.emit();
	EXPECT_DOUBLE_EQ(turret->get_cooldown(), 0.0);
}

} // namespace

namespace {

// Checks the catalogue's items and not just hand-written effects: each one must put its effect
// into the run under the key and in the list form that the scene reads. The items are given before
// open(), since the throttle is set up there.
TEST_F(MainStatEffectsTest, TheInWaveItemsGiveTheEffectsTheWaveReads) {
	auto& run = game::run_data();
	auto give = [&](const char* item_id, int player_index) {
		auto item = game::ItemService::get_element(game::ItemService::get().items, item_id);
		ASSERT_NE(item, nullptr) << item_id;
		run.add_item(item, player_index);
	};
	give("item_war_drum", 0);
	give("item_last_stand", 0);
	give("item_thorn_bandage", 1);
	give("item_half_moon", 1);
	give("item_fat_wallet", 1);
	open();
	EXPECT_NE(main->get_enemy_change_throttle(), nullptr) << "a stat follows the living enemies";
	EXPECT_TRUE(game::LinkedStats::get().update_for_player_on_enemy_change[0]);
	EXPECT_TRUE(game::LinkedStats::get().update_for_player_on_gold_change[1]);

	const engine::VariantList& below = run.get_player_effect("stats_below_half_health", 0).as_list();
	ASSERT_EQ(below.size(), 1u);
	EXPECT_EQ(below[0].as_list()[0].as_string(), "stat_percent_damage");
	// A health of 1 is under half of any maximum above 2, so the check holds even if the items
	// change the player's maximum. It asks only for a bonus above 0, which leaves the item's exact
	// number free to change.
	set_health(0, 1);
	EXPECT_GT(game::TempStats::get().get_stat("stat_percent_damage", 0), 0.0);

	const engine::VariantList& on_heal = run.get_player_effect("dmg_when_heal", 1).as_list();
	ASSERT_EQ(on_heal.size(), 1u);
	EXPECT_EQ(on_heal[0].as_list()[0].as_string(), "stat_hp_regeneration");
	EXPECT_EQ(run.get_player_effect("convert_stats_half_wave", 1).as_list().size(), 1u);
}

} // namespace

namespace {

// This link is recomputed on a timer and not on a change: no enemy is burning here, yet 60 ticks
// bring two reloads for the linked player and none for the other.
TEST_F(MainStatEffectsTest, HalfSecondLinksAreRecomputedTwiceASecond) {
	link(1, "burning_enemy", 1);
	open();
	step(2); // past the set-up's own reloads
	const auto before = main->get_reload_counts();
	step(60);
	EXPECT_EQ(main->get_reload_counts()[1], before[1] + 2);
	EXPECT_EQ(main->get_reload_counts()[0], before[0]);
}

} // namespace

namespace {

TEST_F(MainStatEffectsTest, TheRunsDamageAndHealRequestsReachThePlayerOfThatIndex) {
	open();
	auto& run = game::run_data();
	set_health(0, 50);
	set_health(1, 50);
	// Each request carries a player index, and the other player's health is checked to stay put.
	// Index 1 goes from 50 to 43 by the damage and later to 46 by the heal over time; index 0
	// gains 1 from the lifesteal.
	run.damage_effect.emit(7, 1, false, false);
	EXPECT_EQ(player(1).current_stats.health, 43);
	EXPECT_EQ(player(0).current_stats.health, 50);
	run.lifesteal_effect.emit(1, 0);
	EXPECT_EQ(player(0).current_stats.health, 51);
	run.heal_over_time_effect.emit(3, 1, 1);
	// The heal over time is not paid at once; a second and a half is enough for all 3 points to
	// arrive.
	step(90);
	EXPECT_EQ(player(1).current_stats.health, 46);
	EXPECT_EQ(player(0).current_stats.health, 51);
	run.healing_effect.emit(5, 7, ""); // no such player: nothing happens
}

} // namespace
