/*
 * Checks which items a player draws in, which it takes, and what death or the end of a wave does
 * to that. Some tests call the area-entered handlers directly to check one decision without
 * physics; others step the tree until the areas find the items themselves. The state they watch is
 * the item's attracted_by, plus the picked_up signal, which listen records in taken. The last
 * tests follow the player's own shutdown and an item in flight.
 */
#include "tests/game/entities/units/player/player_fixture.h"

#include "game/entities/units/player/item_attract_area.h"
#include "game/entities/units/player/item_pickup_area.h"
#include "game/entities/units/player/weapons_container.h"
#include "game/items/consumable.h"
#include "game/items/consumable_data.h"
#include "game/items/materials/gold.h"
#include "game/weapons/weapon.h"

#include "engine/core/sprite_2d.h"
#include "engine/core/timer.h"

#include <utility>

namespace player_test {
namespace {

using game::Consumable;
using game::Gold;
using game::Item;
using game::ItemAttractArea;

// Adds ways to lay items in the world, to record who picks them up and to wound a player without a
// real hit.
class PlayerPickups : public PlayerFixture {
protected:
	// A piece of materials lying still at `position`, already detectable.
	Gold& drop_gold(Vector2 position) {
		// The scene is instantiated straight into the world, which then owns the item; the
		// returned reference lasts as long as that node.
		std::string error;
		auto scene = loader.load_as<engine::PackedScene>("scenes/items/gold.json", &error);
		EXPECT_NE(scene, nullptr) << error;
		Gold& gold = world->add_child(scene->instantiate_as<Gold>());
		place(gold, position);
		return gold;
	}
	Consumable& drop_consumable(const char* consumable_id, Vector2 position) {
		std::string error;
		auto scene = loader.load_as<engine::PackedScene>(
				std::string("scenes/items/consumables/") + consumable_id + ".json", &error);
		EXPECT_NE(scene, nullptr) << error;
		std::unique_ptr<Consumable> instance = scene->instantiate_as<Consumable>();
		// The same id names both the scene file and the catalogue entry. The data is filled in
		// before the item enters the tree.
		instance->consumable_data = game::ItemService::get_element(catalogue().consumables, consumable_id);
		EXPECT_NE(instance->consumable_data, nullptr) << consumable_id;
		Consumable& consumable = world->add_child(std::move(instance));
		place(consumable, position);
		return consumable;
	}
	static void place(Item& item, Vector2 position) {
		// Giving the push-back the same destination as the position leaves the item no distance to
		// travel, so it lies where the test put it.
		item.set_global_position(position);
		item.push_back_destination = position;
	}
	// Who took what, as the wave controller hears it.
	std::vector<std::pair<Item*, int>> taken;
	// Items that were not passed to this never show up in taken, and start_run does not empty the
	// list.
	void listen(Item& item) {
		item.picked_up.connect([this](Item* picked, int index) { taken.emplace_back(picked, index); });
	}
	// Writes the health directly, so none of the reactions to take_damage run; a test must call
	// the handler again or step the tree afterwards.
	static void hurt(Player& player, int missing) {
		player.current_stats.health = player.max_stats.health - missing;
	}
};

TEST_F(PlayerPickups, TheAttractionRadiusFollowsPickupRangeWithALowerLimit) {
	// The cases fit 150 * (1 + range / 100) with a floor of 30: 50 gives 225, while -90 would give
	// 15 and is raised to 30.
	const std::pair<double, double> cases[] = {{0, 150}, {50, 225}, {-90, 30}, {-100, 30}};
	for (const auto& [range, radius] : cases) {
		SCOPED_TRACE(range);
		EXPECT_DOUBLE_EQ(ItemAttractArea::get_radius_for(range), radius);
	}
	// Must be set before spawn, since the radius is fixed when the player is made.
	effects()["pickup_range"] = 50;
	Player& player = spawn();
	EXPECT_DOUBLE_EQ(player.get_item_attract_area()->get_radius(), 225.0);
	// Set once per wave: a later change waits for the next player.
	effects()["pickup_range"] = 0;
	player.update_player_stats();
	EXPECT_DOUBLE_EQ(player.get_item_attract_area()->get_radius(), 225.0);
}

TEST_F(PlayerPickups, HealsAreDrawnOnlyWhenHurtMaterialsAlwaysAndCratesNever) {
	Player& player = spawn();
	Consumable& fruit = drop_consumable("consumable_fruit", Vector2(100, 0));
	Consumable& crate = drop_consumable("consumable_item_box", Vector2(100, 0));
	Gold& gold = drop_gold(Vector2(100, 0));

	// All three items lie at the same spot, so a different outcome can come only from the kind of
	// item and the player's health.
	player._on_ItemAttractArea_area_entered(&fruit);
	player._on_ItemAttractArea_area_entered(&crate);
	player._on_ItemAttractArea_area_entered(&gold);
	EXPECT_EQ(fruit.attracted_by.get(), nullptr); // full health
	EXPECT_EQ(crate.attracted_by.get(), nullptr);
	EXPECT_EQ(gold.attracted_by.get(), &player);

	hurt(player, 2);
	player._on_ItemAttractArea_area_entered(&fruit);
	// Entering the area does not draw a crate even to a hurt player; the draw that follows a real
	// hit is tested separately below.
	player._on_ItemAttractArea_area_entered(&crate);
	EXPECT_EQ(fruit.attracted_by.get(), &player);
	EXPECT_EQ(crate.attracted_by.get(), nullptr);

	// Walking over a heal at full health still takes it.
	start_run(1);
	// This player takes index 0 in a new run and stands 1000 away from the first one, which is
	// still in the world.
	Player& full = spawn(Vector2(1000, 0));
	Consumable& lying = drop_consumable("consumable_fruit", Vector2(1000, 0));
	listen(lying);
	full._on_ItemAttractArea_area_entered(&lying);
	EXPECT_EQ(lying.attracted_by.get(), nullptr);
	// Pickup does not need a prior attraction: attracted_by is still null here.
	full._on_ItemPickupArea_area_entered(&lying);
	ASSERT_EQ(taken.size(), 1u);
	EXPECT_EQ(taken[0], std::make_pair(static_cast<Item*>(&lying), 0));
	EXPECT_TRUE(lying.is_queued_for_deletion());
}

TEST_F(PlayerPickups, MaterialsSwitchToTheSecondPlayerOnlyWhenItIsCloserToThemThanToTheFirst) {
	start_run(2);
	Player& a = spawn(Vector2(0, 0), 0);
	Player& b = spawn(Vector2(300, 0), 1);
	struct Case {
		Vector2 gold_at;
		bool switches;
	};
	// B to gold 100 < B to A 300: switch; B to gold 400 > 300: stays.
	for (const Case& c : {Case{Vector2(200, 0), true}, Case{Vector2(-100, 0), false}}) {
		SCOPED_TRACE(c.gold_at.x);
		Gold& gold = drop_gold(c.gold_at);
		// Set by hand in place of A's own handler, so that the gold counts as already flying to A
		// when B's area meets it.
		gold.attracted_by = &a;
		b._on_ItemAttractArea_area_entered(&gold);
		// The cast gives both branches of the conditional one common type, as B and A would
		// otherwise meet as Player pointer and Node2D pointer.
		EXPECT_EQ(gold.attracted_by.get(), c.switches ? static_cast<engine::Node2D*>(&b) : &a);
	}
	// A heal already flying to A stays with A.
	hurt(b, 1);
	// B is hurt and just 10 away, so neither full health nor distance can be why the fruit stays
	// with A.
	Consumable& fruit = drop_consumable("consumable_fruit", Vector2(290, 0));
	fruit.attracted_by = &a;
	b._on_ItemAttractArea_area_entered(&fruit);
	EXPECT_EQ(fruit.attracted_by.get(), &a);
}

TEST_F(PlayerPickups, APlayerNeverTakesAnItemFlyingToAnotherPlayer) {
	start_run(2);
	Player& a = spawn(Vector2(0, 0), 0);
	Player& b = spawn(Vector2(300, 0), 1);
	// The gold lies right on top of A, so distance cannot be what stops A from taking it.
	Gold& gold = drop_gold(Vector2(0, 0));
	listen(gold);
	gold.attracted_by = &b;
	a._on_ItemPickupArea_area_entered(&gold);
	EXPECT_TRUE(taken.empty());
	EXPECT_FALSE(gold.is_queued_for_deletion());
	// B is 300 away and still gets the gold: the handler trusts the area's report and measures no
	// distance itself.
	b._on_ItemPickupArea_area_entered(&gold);
	ASSERT_EQ(taken.size(), 1u);
	EXPECT_EQ(taken[0].second, 1);
}

TEST_F(PlayerPickups, AHurtPlayerDrawsANearbyCrateButNeverAPoisonedFruit) {
	Player& player = spawn();
	Consumable& crate = drop_consumable("consumable_item_box", Vector2(80, 0));
	Consumable& poisoned = drop_consumable("consumable_poisoned_fruit", Vector2(0, 80));
	Consumable& far = drop_consumable("consumable_item_box", Vector2(600, 0));
	// Twelve steps are 0.2 s.
	ticks(12); // the rest ends: the areas see them
	EXPECT_EQ(crate.attracted_by.get(), nullptr);

	// The dummy index means that no real player is credited with the hit.
	game::TakeDamageArgs args(game::RunData::DUMMY_PLAYER_INDEX);
	// A dodge would leave the player at full health and make the checks below depend on a roll.
	args.dodgeable = false;
	// A real hit is needed here, not hurt(): the items have already entered the area, so taking
	// damage is what makes the player look at them again.
	player.take_damage(1, args);
	EXPECT_EQ(crate.attracted_by.get(), &player);
	EXPECT_EQ(poisoned.attracted_by.get(), nullptr);
	EXPECT_EQ(far.attracted_by.get(), nullptr);
}

TEST_F(PlayerPickups, AfterGoldPickupIsOffOnlyConsumablesAreSeen) {
	Player& player = spawn();
	const std::uint32_t gold_bit = game::Utils::GOLD_BIT;
	// The pickup area's mask without the gold bit is the expected result for both areas, so the
	// two must agree on everything but gold.
	const std::uint32_t items_before = player.get_item_pickup_area()->get_collision_mask() & ~gold_bit;
	// Makes sure that gold was seen before; otherwise the checks after the call would pass without
	// proving anything.
	ASSERT_NE(player.get_item_attract_area()->get_collision_mask() & gold_bit, 0u);
	player.disable_gold_pickup();
	for (engine::Area2D* area : {static_cast<engine::Area2D*>(player.get_item_attract_area()),
				 static_cast<engine::Area2D*>(player.get_item_pickup_area())}) {
		EXPECT_EQ(area->get_collision_mask() & gold_bit, 0u);
		EXPECT_EQ(area->get_collision_mask(), items_before);
	}

	hurt(player, 3);
	// Gold and fruit both lie 10 away from a hurt player, so the mask is the one thing that keeps
	// the gold from being taken.
	Gold& gold = drop_gold(Vector2(10, 0));
	Consumable& fruit = drop_consumable("consumable_fruit", Vector2(0, 10));
	listen(gold);
	listen(fruit);
	ticks(12);
	ASSERT_EQ(taken.size(), 1u);
	EXPECT_EQ(taken[0].first, &fruit);
	EXPECT_EQ(gold.attracted_by.get(), nullptr);
}

TEST_F(PlayerPickups, DeathLeavesTheBodyWithInertWeaponsAndNoTemporaryStats) {
	give_weapon("weapon_knife_1");
	give_weapon("weapon_pistol_1");
	run().add_item(catalogue().find_item("item_beanie"), 0);
	Player& player = spawn();
	game::TempStats::get().add_stat("stat_armor", 4, 0);
	ASSERT_EQ(player.get_nb_weapons(), 2);
	// These references turn null once their node is freed, so they can be checked after the death,
	// where a raw pointer would dangle.
	engine::NodeRef<engine::Node2D> legs = player.get_node<engine::Node2D>("Animation/Legs");
	engine::NodeRef<engine::Node2D> shadow = player.get_node<engine::Node2D>("Animation/Shadow");

	player.die();
	// Nodes queued for deletion are gone only after the tree has been stepped.
	ticks(3);
	ASSERT_FALSE(player.is_queued_for_deletion());
	EXPECT_NE(player.get_node<engine::Sprite2D>("Animation/Sprite"), nullptr);
	EXPECT_EQ(legs.get(), nullptr);
	EXPECT_EQ(shadow.get(), nullptr);
	EXPECT_FALSE(player.get_highlight()->is_visible());
	EXPECT_FALSE(player.get_weapons_container()->is_visible());
	for (game::Weapon* weapon : player.get_current_weapons()) {
		EXPECT_FALSE(weapon->is_physics_processing());
		EXPECT_FALSE(weapon->is_processing());
	}
	EXPECT_FALSE(player.get_item_attract_area()->is_monitoring());
	EXPECT_FALSE(player.get_item_pickup_area()->is_monitoring());
	// Compared with a newly reset object rather than with zeros, so the test holds whatever the
	// starting values are.
	game::TempStats fresh;
	fresh.reset();
	EXPECT_EQ(game::TempStats::get().player_stats[0], fresh.player_stats[0]);
	EXPECT_TRUE(player.cleaning_up);
	EXPECT_FALSE(player.is_physics_processing());
	// Facing still turns the body; the freed legs and appearances are skipped.
	EXPECT_TRUE(player.get_item_appearances().front().get() == nullptr);
	// Called by hand, since physics processing is off by now.
	player.update_animation(Vector2(-1, 0));
	EXPECT_LT(player.get_sprite()->get_scale().x, 0.0);
}

TEST_F(PlayerPickups, TheEndOfAWaveStopsALivePlayerAndOnlyEmptiesTheDeadOnesPool) {
	Player& player = spawn();
	engine::Timer* lose_health = player.get_node<engine::Timer>("LoseHealthTimer");
	player.on_room_cleanup();
	EXPECT_TRUE(player.cleaning_up);
	EXPECT_FALSE(player.can_move());
	EXPECT_FALSE(player.is_physics_processing());
	EXPECT_TRUE(lose_health->is_stopped());
	EXPECT_EQ(player.get_animation_player()->get_current_animation(), "idle");
	// A death after the clean-up (a poisoned fruit then) changes nothing more.
	const int health = player.current_stats.health;
	// A repeated clean-up must do no harm, and the death after it may set dead but must leave the
	// health alone.
	player._clean_up();
	player.die();
	ticks(2);
	EXPECT_TRUE(player.dead);
	EXPECT_EQ(player.current_stats.health, health);

	// A dead player at the end of the wave: the animation stays on "death".
	start_run(1);
	Player& dead = spawn(Vector2(500, 0));
	dead.die();
	ticks(1);
	// Remembered before the clean-up, because on a live player on_room_cleanup switches the
	// animation to "idle".
	const std::string animation = dead.get_animation_player()->get_current_animation();
	dead.on_room_cleanup();
	EXPECT_EQ(dead.get_animation_player()->get_current_animation(), animation);
	EXPECT_EQ(dead.get_alien_pool_size(), 0u);
}

TEST_F(PlayerPickups, ItemsFlyToTheirPlayerAndStopWhenItDies) {
	Player& player = spawn(Vector2(1000, 0));
	Gold& gold = drop_gold(Vector2(0, 0));
	// With no idle time and no push-back, the gold starts to fly in the very first step, which the
	// exact distances below rely on.
	gold.idle_time_after_pushed_back = 0.0;
	gold.push_back = false;
	gold.attracted_by = &player;
	ticks(1);
	// The first step moves at speed 500: 500 / 60 is about 8.33.
	EXPECT_NEAR(gold.get_global_position().x, 500.0 / 60.0, 1e-9);
	ticks(1);
	// The speed grows by 20 a step, so the second step moves at 520 and the total is (500 + 520) /
	// 60 = 17.
	EXPECT_NEAR(gold.get_global_position().x, 500.0 / 60.0 * 2 + 20.0 / 60.0, 1e-9);
	player.die();
	// One step is allowed for the item to notice the death; from then on its position must not
	// change.
	ticks(1);
	const double stopped_at = gold.get_global_position().x;
	ticks(5);
	EXPECT_DOUBLE_EQ(gold.get_global_position().x, stopped_at);
	EXPECT_EQ(gold.attracted_by.get(), nullptr);
	// The speed gained in flight is dropped too, so a later attraction starts slowly again.
	EXPECT_DOUBLE_EQ(gold.get_current_speed(), Item::INITIAL_ATTRACT_SPEED);
}

} // namespace
} // namespace player_test
