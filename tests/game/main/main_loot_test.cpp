/*
 * Checks how kills, drops and pick-ups turn into materials, bonus gold, crates, upgrades and
 * queued structures. The LootRules tests call static functions of Main with plain numbers and need
 * no scene. The other tests open the real wave scene for two players, set effects in the shared
 * run data, then call Main's handlers or kill spawned units. Results are read from Main's lists,
 * the spawner's queues and the run data, which change at once. The nodes of new drops join the
 * tree later, so a test that counts children steps the tree first.
 */
#include "game/main/main.h"

#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/effects/items/structure_effect.h"
#include "game/entities/register_entity_types.h"
#include "game/entities/units/neutral/neutral.h"
#include "game/entities/units/unit/stats.h"
#include "game/entities/units/unit/unit.h"
#include "game/global/entity_spawner.h"
#include "game/items/consumable.h"
#include "game/items/character_data.h"
#include "game/items/consumable_data.h"
#include "game/items/materials/gold.h"
#include "game/main/register_main_types.h"
#include "game/singletons/coop_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"
#include "game/visual_effects/register_visual_effect_types.h"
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

#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using game::Main;
using main_test::TICK;

// Wave 4 still gives a sure drop, wave 5 gives 0.925, and by wave 40 the chance is down to 0.5. A
// horde takes that to 0.325, a factor of 0.65, and always_drops overrides both wave and horde.
TEST(LootRules, MaterialChanceFallsWithTheWaves) {
	struct Case {
		int wave;
		bool horde;
		bool always_drops;
		double chance;
	};
	for (const Case& c : {Case{4, false, false, 1.0}, Case{5, false, false, 0.925}, Case{40, false, false, 0.5},
				 Case{40, true, false, 0.325}, Case{40, true, true, 1.0}}) {
		SCOPED_TRACE(std::to_string(c.wave) + (c.horde ? " horde" : "") + (c.always_drops ? " always" : ""));
		EXPECT_NEAR(Main::get_material_chance(c.wave, c.horde, c.always_drops), c.chance, 1e-9);
	}
}

TEST(LootRules, PickedUpValueIsDealtOutInTurn) {
	// The turn is a zero-based index that hand_out also updates. Three units starting at index 1
	// go to 1, 0 and 1, which gives {1, 2} and leaves the turn at 0.
	int turn = 1; // player 2
	EXPECT_EQ(Main::hand_out(3.0, turn, 2), (std::vector<int>{1, 2}));
	EXPECT_EQ(turn, 0) << "the turn ends on player 1";
	turn = 0;
	// 1.5 is rounded up to two units, so the sum is 2.
	const std::vector<int> shares = Main::hand_out(1.5, turn, 2);
	EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), 2) << "a fraction still hands out one unit";
	// 5 wraps to 1 with two players, so the one unit goes to the second.
	turn = 5;
	EXPECT_EQ(Main::hand_out(1.0, turn, 2), (std::vector<int>{0, 1})) << "a turn past the players wraps";
	// With no players the result is empty, whatever the value.
	EXPECT_TRUE(Main::hand_out(4.0, turn, 0).empty());
}

TEST(LootRules, ASharedCrateGoesToTheShortestQueue) {
	// The second argument is the player who gets the crate unless another queue is strictly
	// shorter. Here player 0 has one waiting and player 1 is the first with none.
	EXPECT_EQ(Main::get_shared_crate_receiver({1, 0, 0}, 0), 1);
	EXPECT_EQ(Main::get_shared_crate_receiver({1, 0, 0}, 2), 2) << "an equal queue does not take it over";
	EXPECT_EQ(Main::get_shared_crate_receiver({2, 2}, 1), 1);
}

TEST(LootRules, ExperienceBar) {
	// The value is rounded down and the need up. Experience past the need starts the bar again: 20
	// of 16 shows 4.
	EXPECT_EQ(Main::get_xp_bar_values(7.6, 16.0), std::make_pair(7, 16));
	EXPECT_EQ(Main::get_xp_bar_values(20.0, 16.0), std::make_pair(4, 16));
	EXPECT_EQ(Main::get_xp_bar_values(5.0, 15.2), std::make_pair(5, 16)) << "the need is rounded up";
	EXPECT_EQ(Main::get_xp_bar_values(5.0, 0.0), std::make_pair(0, 0)) << "no need: an empty bar";
	EXPECT_EQ(Main::get_xp_bar_values(5.0, -3.0), std::make_pair(0, 0));
}

// The real wave scene over the base catalogue: two hikers, co-op, wave 1.
class MainLootTest : public main_test::MainSceneTest {
protected:
	void SetUp() override {
		MainSceneTest::SetUp();
		start_coop_hikers(1, 30);
	}
	// The values come in the order of Main's list, which the bonus gold test relies on. Each
	// reference is followed unchecked, so call this while the pieces still exist.
	static std::vector<int> values(const Main& main) {
		std::vector<int> out;
		for (const auto& ref : main.get_golds()) {
			out.push_back(ref.get()->value);
		}
		return out;
	}
	// The piece is neither in the tree nor in Main's list, and the caller owns it. That lets a
	// test call the pick-up handler without a drop.
	std::unique_ptr<game::Gold> make_gold(const Main& main, int value) {
		std::unique_ptr<game::Gold> gold = main.gold_scene->instantiate_as<game::Gold>();
		gold->value = value;
		return gold;
	}
	std::shared_ptr<game::ConsumableData> crate() {
		return game::ItemService::get_element(game::ItemService::get().consumables, "consumable_item_box");
	}
};

TEST_F(MainLootTest, TheSceneGivesEveryLootSetting) {
	Main& main = open();
	EXPECT_NE(main.gold_scene, nullptr);
	EXPECT_NE(main.consumable_scene, nullptr);
	ASSERT_NE(main.turret_effect, nullptr);
	EXPECT_FALSE(main.turret_effect->scene.empty());
	ASSERT_NE(main.landmines_effect, nullptr);
	EXPECT_FALSE(main.landmines_effect->scene.empty());
	// Ties the scene's sprite list to the constant in the code, so a sprite added to one needs a
	// change in the other.
	EXPECT_EQ(main.gold_sprites.size(), static_cast<std::size_t>(Main::GOLD_SPRITE_COUNT));
	EXPECT_FALSE(main.gold_pickup_sounds.empty());
	EXPECT_FALSE(main.gold_alt_pickup_sounds.empty());
	EXPECT_FALSE(main.level_up_sound.empty());
}

TEST_F(MainLootTest, GoldValueFollowsTheAveragedDropEffects) {
	Main& main = open();
	game::CoopService::get().additional_enemies_per_coop_player = 1.0; // no co-op share
	auto& run = game::run_data();
	const game::Entity::DieArgs args;
	run.get_player_effects(0)["gold_drops"] = 15;
	run.get_player_effects(1)["gold_drops"] = 0;
	EXPECT_NEAR(main.get_gold_value(game::EntityType::ENEMY, args, 1.0), 1.07, 1e-9) << "15 / 2 players is 7";
	// 35 over two players is 17.5 and counts as 17, so the fraction is dropped here as well.
	run.get_player_effects(0)["enemy_gold_drops"] = 20;
	EXPECT_NEAR(main.get_gold_value(game::EntityType::ENEMY, args, 1.0), 1.17, 1e-9);
	EXPECT_NEAR(main.get_gold_value(game::EntityType::NEUTRAL, args, 1.0), 1.07, 1e-9) << "trees ignore enemy drops";
	for (int i = 0; i < 2; ++i) {
		// An average of -90 would leave 0.1 of the base, so the floor of 0.5 takes over.
		run.get_player_effects(i)["gold_drops"] = -90;
		run.get_player_effects(i)["enemy_gold_drops"] = 0;
	}
	EXPECT_NEAR(main.get_gold_value(game::EntityType::ENEMY, args, 1.0), 0.5, 1e-9) << "never below half the base";
	// With the drop effects back at zero, what is left above the base is the co-op share. It is
	// read from the service, not written out, so tuning the factor does not break the test.
	game::CoopService::get().additional_enemies_per_coop_player = 0.0;
	run.get_player_effects(0)["gold_drops"] = 0;
	run.get_player_effects(1)["gold_drops"] = 0;
	EXPECT_NEAR(main.get_gold_value(game::EntityType::ENEMY, args, 1.0),
			1.0 + game::CoopService::get().get_coop_materials_factor(), 1e-9)
			<< "co-op adds its share of the base";
}

TEST_F(MainLootTest, ADropRoundsItsFractionByChance) {
	Main& main = open();
	bool saw_two = false;
	bool saw_three = false;
	for (int i = 0; i < 15; ++i) {
		// The list keeps growing over the loop, so the pieces of one drop are the difference in
		// size.
		const std::size_t before = main.get_golds().size();
		main.spawn_gold(2.3, {500.0, 500.0}, 0.0);
		const std::size_t made = main.get_golds().size() - before;
		ASSERT_TRUE(made == 2 || made == 3) << made;
		saw_two = saw_two || made == 2;
		saw_three = saw_three || made == 3;
	}
	EXPECT_TRUE(saw_two && saw_three);
	// Main lists a piece at once, but its node becomes a child of Items during this step.
	tree.step(TICK);
	auto* items = main.get_node_or_null("Items");
	ASSERT_NE(items, nullptr);
	EXPECT_EQ(items->get_child_count(), static_cast<int>(main.get_golds().size())) << "added at the end of the frame";
}

TEST_F(MainLootTest, ACrowdedGroundMergesNewDropsIntoOldOnes) {
	Main& main = open();
	// 51 pieces are enough to count as crowded, so the next drop of four adds value to pieces
	// already there.
	main.spawn_gold(51.0, {500.0, 500.0}, 0.0);
	ASSERT_EQ(main.get_golds().size(), 51u);
	main.spawn_gold(4.0, {500.0, 500.0}, 0.0);
	EXPECT_EQ(main.get_golds().size(), 51u) << "no new material";
	const std::vector<int> after = values(main);
	EXPECT_EQ(std::accumulate(after.begin(), after.end(), 0), 55) << "four picks gained 1 each";
	// Which pieces are picked is random, and one may be picked twice. Each pick adds 0.2 to the
	// scale, so the growth summed over all pieces is 0.8 either way.
	double growth = 0.0;
	for (const auto& ref : main.get_golds()) {
		growth += ref.get()->get_scale().x - 1.0;
		EXPECT_DOUBLE_EQ(ref.get()->get_scale().x, ref.get()->get_scale().y);
	}
	EXPECT_NEAR(growth, 4 * 0.2, 1e-9);
}

TEST_F(MainLootTest, BonusGoldBoostsTheFirstDrops) {
	Main& main = open();
	auto& run = game::run_data();
	// Three bonus units raise the first three of five pieces to 2 and are used up by that; the
	// last two keep their value of 1.
	run.set_bonus_gold(3);
	main.spawn_gold(5.0, {500.0, 500.0}, 0.0);
	EXPECT_EQ(values(main), (std::vector<int>{2, 2, 2, 1, 1}));
	EXPECT_EQ(run.bonus_gold, 0);
	EXPECT_EQ(main.get_golds()[0].get()->boosted, 2);
	EXPECT_DOUBLE_EQ(main.get_golds()[0].get()->get_scale().x, 1.25);
	EXPECT_EQ(main.get_golds()[4].get()->boosted, 1);
}

TEST_F(MainLootTest, InstantAttractionSendsTheMaterialToAPlayer) {
	Main& main = open();
	// 100 makes the attraction certain, and player 1 alone has the effect, so the target is known.
	game::run_data().get_player_effects(1)["instant_gold_attracting"] = 100;
	main.spawn_gold(1.0, {500.0, 500.0}, 0.0);
	ASSERT_EQ(main.get_golds().size(), 1u);
	EXPECT_EQ(main.get_golds()[0].get()->attracted_by.get(), main.get_players()[1].get());
}

TEST_F(MainLootTest, APickUpIsDealtOutFromTheTurnDeadPlayersIncluded) {
	Main& main = open();
	auto& run = game::run_data();
	// The starting turn is read, not assumed, so the test holds whichever player comes first.
	const int first = main.get_next_gold_player();
	const int other = 1 - first;
	main.get_players()[static_cast<std::size_t>(first)].get()->dead = true; // served all the same
	const int gold_first = run.get_player_gold(first);
	const int gold_other = run.get_player_gold(other);
	auto gold = make_gold(main, 3);
	// The turn decides who is paid, not the player who picks up. Three units go to first, other
	// and first again, although other took the piece.
	main.on_gold_picked_up(gold.get(), other);
	EXPECT_EQ(run.get_player_gold(first), gold_first + 2);
	EXPECT_EQ(run.get_player_gold(other), gold_other + 1);
	// Experience is dealt out along with the gold, one point for each unit.
	EXPECT_DOUBLE_EQ(run.get_player_xp(first), 2.0);
	EXPECT_EQ(main.get_next_gold_player(), other);

	// A bonus of 50 percent turns a value of 1 into 1.5, which is handed out as two units. With
	// the three from before the players have gained five in all, and just that sum is checked.
	run.get_player_effects(other)["increase_material_value"] = 50;
	auto worth_more = make_gold(main, 1);
	main.on_gold_picked_up(worth_more.get(), other); // 1.5 units: two handed out
	EXPECT_EQ(run.get_player_gold(first) + run.get_player_gold(other), gold_first + gold_other + 5);
}

TEST_F(MainLootTest, TheGoldBagTurnsMaterialsIntoBonusGold) {
	Main& main = open();
	auto& run = game::run_data();
	main.spawn_gold(1.0, {500.0, 500.0}, 0.0);
	const int gold = run.get_player_gold(0);
	// Index -1 stands for the bag: the value goes to the bonus gold and no player is paid.
	main.on_gold_picked_up(main.get_golds()[0].get(), -1);
	EXPECT_EQ(run.bonus_gold, 1);
	EXPECT_EQ(run.get_player_gold(0), gold);
	EXPECT_TRUE(main.get_golds().empty()) << "a picked material leaves the ground";
	EXPECT_EQ(main.count_golds_on_ground(), 0);
}

TEST_F(MainLootTest, CratesAreQueuedAsRecordsOfTheirOwn) {
	Main& main = open();
	// Without sharing, both crates stay with the player who picked them up.
	services->settings().share_coop_loot = false;
	game::run_data().get_player_effects(0)["item_box_gold"] = 10;
	const int gold = game::run_data().get_player_gold(0);
	for (int i = 0; i < 2; ++i) {
		// The box is destroyed at the end of each pass, so the queued record has to stand without
		// the node it came from.
		std::unique_ptr<game::Consumable> box = main.consumable_scene->instantiate_as<game::Consumable>();
		box->consumable_data = crate();
		main.on_consumable_picked_up(box.get(), 0);
	}
	const auto& queue = main.get_consumables_to_process(0);
	ASSERT_EQ(queue.size(), 2u);
	EXPECT_NE(queue[0], queue[1]) << "two crates of one kind are two records";
	EXPECT_EQ(queue[0]->player_index, 0);
	// item_box_gold pays 10 for each crate, so two crates bring 20.
	EXPECT_EQ(game::run_data().get_player_gold(0), gold + 20);

	// Player 0 now has two crates waiting and player 1 none, so a shared crate picked up by player
	// 0 goes to player 1. Its record names the receiver, not the one who picked it up.
	services->settings().share_coop_loot = true;
	std::unique_ptr<game::Consumable> shared = main.consumable_scene->instantiate_as<game::Consumable>();
	shared->consumable_data = crate();
	main.on_consumable_picked_up(shared.get(), 0);
	ASSERT_EQ(main.get_consumables_to_process(1).size(), 1u) << "the shorter queue takes a shared crate";
	EXPECT_EQ(main.get_consumables_to_process(1)[0]->player_index, 1);
}

TEST_F(MainLootTest, CrateChance) {
	// The returned scene is not needed, since the chance is computed by a static function.
	open();
	auto& run = game::run_data();
	struct Case {
		double item_drop_chance;
		bool always_drops;
		int crates_dropped;
		int luck;
		int crate_chance;
		int wave;
		double chance;
	};
	// The first case is 0.1 raised by 80 percent to 0.18 and halved for the one crate already
	// dropped. Averaging the 80 over two players would give 0.07, so the effects are summed. Luck
	// works the same way: 0.05 times 1.8 is 0.09. A sure drop ignores earlier crates up to wave
	// 20; from wave 21 they count, and one crate halves the chance.
	for (const Case& c : {Case{0.1, false, 1, 0, 80, 1, 0.09}, Case{0.05, false, 0, 80, 0, 1, 0.09},
				 Case{1.0, true, 1, 0, 0, 20, 1.0}, Case{1.0, true, 1, 0, 0, 21, 0.5}}) {
		SCOPED_TRACE(std::to_string(c.item_drop_chance) + " wave " + std::to_string(c.wave));
		run.current_wave = c.wave;
		// Both players' effects are written in every case, so nothing carries over from the case
		// before.
		for (int i = 0; i < 2; ++i) {
			run.get_player_effects(i)["stat_luck"] = i == 0 ? c.luck : 0;
			run.get_player_effects(i)["crate_chance"] = i == 0 ? c.crate_chance : 0;
		}
		game::Stats stats;
		stats.item_drop_chance = c.item_drop_chance;
		stats.always_drop_consumables = c.always_drops;
		EXPECT_NEAR(Main::get_crate_chance(stats, c.crates_dropped), c.chance, 1e-9);
	}
}

TEST_F(MainLootTest, ALevelUpIsQueuedWithOneMoreMaximumHealth) {
	Main& main = open();
	auto& run = game::run_data();
	// The effect is a list of pairs of stat and amount, applied here on top of the one point of
	// maximum health.
	run.get_player_effects(0)["stats_on_level_up"] = engine::VariantList{engine::VariantList{"stat_armor", 2}};
	// Both stats are read before the experience is added, because the level-up changes them at
	// once.
	const auto max_hp = run.get_player_effect("stat_max_hp", 0).as_int();
	const auto armor = run.get_player_effect("stat_armor", 0).as_int();
	// Asks for no more than the next level needs, so one level is gained and one upgrade is
	// queued.
	run.add_xp(static_cast<int>(run.get_next_level_xp_needed(0)), 0);
	const auto& queue = main.get_upgrades_to_process(0);
	ASSERT_EQ(queue.size(), 1u);
	EXPECT_EQ(queue[0]->level, run.get_player_level(0));
	EXPECT_EQ(queue[0]->player_index, 0);
	EXPECT_EQ(run.get_player_effect("stat_max_hp", 0).as_int(), max_hp + 1);
	EXPECT_EQ(run.get_player_effect("stat_armor", 0).as_int(), armor + 2);
	EXPECT_TRUE(main.get_upgrades_to_process(1).empty());
}

TEST_F(MainLootTest, AFelledTreeLeavesTurretsButNotDuringTheCleanUp) {
	Main& main = open();
	auto* spawner = main.get_node<game::EntitySpawner>("EntitySpawner");
	ASSERT_NE(spawner, nullptr);
	// Two turrets for player 0 and none for player 1, so the two queues have to differ.
	game::run_data().get_player_effects(0)["tree_turrets"] = 2;
	auto tree_unit = std::make_unique<game::Neutral>();
	tree_unit->set_position({600.0, 600.0});
	// The handler is called directly with a unit that was never in the tree; its position is what
	// the turrets are placed around.
	main._on_neutral_died(tree_unit.get(), game::Entity::DieArgs{});
	EXPECT_EQ(spawner->queues_to_spawn_structures[0].size(), 2u);
	EXPECT_TRUE(spawner->queues_to_spawn_structures[1].empty());
	EXPECT_FALSE(main.get_golds().empty()) << "trees always drop";
	for (const auto& request : spawner->queues_to_spawn_structures[0]) {
		EXPECT_EQ(request.type, game::EntityType::STRUCTURE);
		EXPECT_NE(request.scene, nullptr);
		// Turrets are scattered around the tree, at most 300 units away.
		EXPECT_LE(request.position.distance_to({600.0, 600.0}), 200.0 * 1.5);
	}
	// The queue still holds the two earlier requests because the tree is not stepped, so a second
	// drop would show as four.
	game::Entity::DieArgs cleaning;
	cleaning.cleaning_up = true;
	main._on_neutral_died(tree_unit.get(), cleaning);
	EXPECT_EQ(spawner->queues_to_spawn_structures[0].size(), 2u);
}

TEST_F(MainLootTest, AKillByAPlayerSetsOffOnDeathEffectsAndDropsLoot) {
	Main& main = open();
	auto* spawner = main.get_node<game::EntitySpawner>("EntitySpawner");
	auto dummy = loader.load_as<engine::PackedScene>("scenes/units/test_dummy.json");
	ASSERT_NE(dummy, nullptr);
	auto& run = game::run_data();
	run.get_player_effects(0)["dmg_when_death"] = engine::VariantList{engine::VariantList{"stat_max_hp", 20, 100}};
	auto* first = dynamic_cast<game::Unit*>(spawner->spawn_entity(*dummy, {{300.0, 300.0}, game::EntityType::ENEMY}));
	auto* second = dynamic_cast<game::Unit*>(spawner->spawn_entity(*dummy, {{900.0, 900.0}, game::EntityType::ENEMY}));
	ASSERT_TRUE(first && second);
	// Current and maximum health are raised together, which leaves room for the damage to be
	// measured.
	second->current_stats.health = second->max_stats.health = 100;
	const int health = second->current_stats.health;

	// A death that no player caused must bring neither loot nor the on-death damage, although
	// player 0 has the effect.
	game::Entity::DieArgs by_nobody;
	by_nobody.enemy_killed_by_player = false;
	first->die(by_nobody);
	EXPECT_TRUE(main.get_golds().empty()) << "no loot without a player's kill";
	EXPECT_EQ(second->current_stats.health, health);

	// The first enemy is dead, so a fresh one is needed for the second kill, while the enemy with
	// 100 health stays as the target.
	auto* third = dynamic_cast<game::Unit*>(spawner->spawn_entity(*dummy, {{300.0, 300.0}, game::EntityType::ENEMY}));
	// Default arguments count as a kill by a player, which is what sets off the loot and the
	// damage here.
	third->die();
	EXPECT_FALSE(main.get_golds().empty()) << "wave 1 always drops";
	EXPECT_LT(second->current_stats.health, health) << "the stat damage hit the one enemy left";
}

TEST_F(MainLootTest, AKillingBlowCanQueueALandmineForTheKiller) {
	Main& main = open();
	auto* spawner = main.get_node<game::EntitySpawner>("EntitySpawner");
	auto dummy = loader.load_as<engine::PackedScene>("scenes/units/test_dummy.json");
	// The effect belongs to player 1 alone, so the queue that fills shows who was taken for the
	// killer.
	game::run_data().get_player_effects(1)["landmines_on_death_chance"] =
			engine::VariantList{engine::VariantList{"stat_elemental_damage", 100}};
	auto* enemy = dynamic_cast<game::Unit*>(spawner->spawn_entity(*dummy, {{400.0, 400.0}, game::EntityType::ENEMY}));
	ASSERT_NE(enemy, nullptr);
	// With 20 health the hit of 5 cannot kill and the hit of 1000 must, which separates a blow
	// from a killing blow.
	enemy->current_stats.health = enemy->max_stats.health = 20;
	game::TakeDamageArgs burn(1);
	burn.is_burning = true;
	enemy->take_damage(5, burn);
	EXPECT_TRUE(spawner->queues_to_spawn_structures[1].empty()) << "only a killing blow";
	enemy->take_damage(1000, burn);
	ASSERT_EQ(spawner->queues_to_spawn_structures[1].size(), 1u);
	EXPECT_EQ(spawner->queues_to_spawn_structures[1][0].type, game::EntityType::STRUCTURE);
	EXPECT_TRUE(spawner->queues_to_spawn_structures[0].empty());
}

TEST_F(MainLootTest, AStructuresFruitLandsInASquareAroundIt) {
	Main& main = open();
	const engine::Vector2 at(100.0, 100.0); // near a corner: the square may reach past the walls
	for (int i = 0; i < 5; ++i) {
		main.on_structure_wanted_to_spawn_fruit(at);
	}
	ASSERT_EQ(main.get_consumables().size(), 5u);
	// The check uses the destination of the slide, not the position, because a dropped item starts
	// in one place and slides to another.
	for (const auto& ref : main.get_consumables()) {
		const game::Consumable* fruit = ref.get();
		ASSERT_NE(fruit->consumable_data, nullptr);
		EXPECT_EQ(fruit->consumable_data->tier, 0) << "a common consumable";
		// Each axis is checked on its own because the area is a square. A corner lies about 212
		// units away, so a distance limit of 150 would be too strict.
		EXPECT_LE(std::abs(fruit->push_back_destination.x - at.x), 150.0);
		EXPECT_LE(std::abs(fruit->push_back_destination.y - at.y), 150.0);
	}
	// The five drops were listed at once, and this step makes them children of Consumables.
	tree.step(TICK);
	EXPECT_EQ(main.get_node_or_null("Consumables")->get_child_count(), 5);
}

} // namespace
