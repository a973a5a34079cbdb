/*
 * Joins the real catalogue to the player code. The first test adds one item at a time to a new run
 * and compares the effect entry it leaves with the list the player's reactions expect. The second
 * spawns a player who owns several real items and checks the timers, charges and triggers that
 * spawning set up from them.
 */
#include "tests/game/entities/units/player/player_fixture.h"

#include "engine/core/timer.h"

namespace player_test {
namespace {

class PlayerContent : public PlayerFixture {};

// The catalogue's items file what the player's reactions read, in the shape
// they read it.
TEST_F(PlayerContent, CatalogueItemsFileTheEntriesThePlayerReads) {
	struct Case {
		const char* entry;
		const char* key;
		// Compared as a whole, so the order, number and kind of the values in an entry all matter,
		// not just the stat's name.
		engine::Variant expected;
	};
	const Case cases[] = {
			{"item_riposte", "dmg_on_dodge", list({list({"stat_armor", 100, 50, ""})})},
			{"item_adrenaline", "heal_on_dodge", list({list({"heal_on_dodge", 3, 40})})},
			{"item_chameleon", "temp_stats_on_dodge", list({list({"stat_percent_damage", 4})})},
			{"item_stone_skin", "temp_stats_on_hit", list({list({"stat_armor", 1})})},
			{"item_helmet", "decaying_stats_on_hit", list({list({"stat_armor", 4, 3})})},
			{"item_metal_plate", "temp_stats_while_not_moving", list({list({"stat_armor", 4})})},
			{"item_beanie", "temp_stats_while_moving", list({list({"stat_dodge", 5})})},
			{"item_big_arms", "temp_stats_per_interval", list({list({"stat_percent_damage", 2, 5, true})})},
			{"item_extra_stomach", "consumable_stats_while_max", list({list({"stat_max_hp", 1, 5})})},
			{"item_jerky", "temp_consumable_stats_while_max", list({list({"stat_armor", 1})})},
			{"item_weird_food", "decaying_stats_on_consumable", list({list({"stat_speed", 10, 5})})},
			{"item_plant", "hp_regen_bonus", list({list({1, 50})})},
			{"item_cocoon", "hit_protection", 1},
			{"item_sad_tomato", "torture", 1},
			{"item_thunder_drum", "no_heal", 1},
			{"item_crystal_skull", "lose_hp_per_second", 1},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.entry);
		// A new run for each case, so that the key holds this item's entry alone and nothing added
		// by the case before.
		start_run(1);
		const auto item = catalogue().find_item(c.entry);
		// ASSERT rather than EXPECT, because the item is handed to add_item next.
		ASSERT_NE(item, nullptr);
		run().add_item(item, 0);
		EXPECT_EQ(effects()[c.key], c.expected);
	}
	start_run(1);
	run().add_character(catalogue().find_character("character_druid"), 0);
	EXPECT_EQ(effects()["stats_on_fruit"], list({list({"stat_max_hp", 1, 25})}));
}

TEST_F(PlayerContent, APlayerWithTheRealItemsSetsUpItsReactions) {
	// The items are added before spawn(), as the player builds its timers, charges and triggers
	// from the effects while it is being set up.
	for (const char* id : {"item_cocoon", "item_alien_eyes", "item_fuel_tank", "item_hedgehog", "item_big_arms"}) {
		run().add_item(catalogue().find_item(id), 0);
	}
	Player& player = spawn();
	EXPECT_EQ(player.get_hit_protection(), 1);
	ASSERT_NE(player.get_alien_eyes_timer(), nullptr);
	EXPECT_DOUBLE_EQ(player.get_alien_eyes_timer()->get_wait_time(), 4.0);
	EXPECT_EQ(player.get_explode_when_below_hp_triggers().size(), 1u);
	EXPECT_FALSE(player.get_node<engine::Timer>("OneSecondTimer")->is_stopped());
	EXPECT_EQ(effects()["explode_on_hit"].as_list().size(), 1u);

	// The protection charge takes the first hit whole.
	game::TakeDamageArgs args(game::RunData::DUMMY_PLAYER_INDEX);
	// A dodge would also leave the health untouched but might keep the charge; ruling it out makes
	// sure that the charge is what stopped the hit.
	args.dodgeable = false;
	const int health = player.current_stats.health;
	player.take_damage(3, args);
	EXPECT_EQ(player.current_stats.health, health);
	EXPECT_EQ(player.get_hit_protection(), 0);
}

} // namespace
} // namespace player_test
