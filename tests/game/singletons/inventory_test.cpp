#include "game/singletons/run_data.h"

#include "game/effects/effect.h"
#include "game/items/item_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game;

std::shared_ptr<WeaponData> weapon(std::string family, WeaponType type = WeaponType::MELEE, int tier = 0) {
	auto entry = std::make_shared<WeaponData>();
	entry->weapon_id = family;
	entry->my_id = family + "_" + std::to_string(tier + 1);
	entry->type = type;
	entry->tier = tier;
	return entry;
}

std::shared_ptr<ItemData> item(std::string id, int tier = 0, int max_nb = -1) {
	auto entry = std::make_shared<ItemData>();
	entry->my_id = std::move(id);
	entry->tier = tier;
	entry->max_nb = max_nb;
	return entry;
}

class InventoryTest : public ::testing::Test {
protected:
	void SetUp() override {
		Services::reset_for_tests();
		run().reset();
	}
	RunData& run() { return run_data(); }
	engine::VariantMap& effects() { return run().get_player_effects(0); }
};

TEST_F(InventoryTest, FreeWeaponSlotsFollowTheSlotStat) {
	struct Case {
		int slots;
		int weapons;
		int free;
	};
	for (const Case& c : std::vector<Case>{{6, 0, 6}, {6, 4, 2}, {3, 3, 0}, {2, 4, -2}, {0, 0, 0}}) {
		SCOPED_TRACE(std::to_string(c.slots) + " slots, " + std::to_string(c.weapons) + " weapons");
		SetUp();
		effects()["weapon_slot"] = c.slots;
		for (int i = 0; i < c.weapons; ++i) {
			run().add_weapon(weapon("weapon_" + std::to_string(i)), 0);
		}
		EXPECT_EQ(run().get_free_weapon_slots(0), c.free);
		EXPECT_EQ(run().player_has_weapon_slots(0), c.slots > 0);
		EXPECT_EQ(run().some_player_has_weapon_slots(), c.slots > 0);
	}
	SetUp();
	run().add_stat("weapon_slot", 2, 0); // an upgrade adds slots
	EXPECT_EQ(run().get_free_weapon_slots(0), 8);
}

TEST_F(InventoryTest, WeaponSlotsRespectTypeLimitsAndDuplicates) {
	effects()["max_melee_weapons"] = 2;
	run().add_weapon(weapon("weapon_knife"), 0);
	run().add_weapon(weapon("weapon_sword"), 0);
	EXPECT_FALSE(run().has_weapon_slot_available(*weapon("weapon_axe"), 0));
	for (int i = 0; i < 4; ++i) {
		EXPECT_TRUE(run().has_weapon_slot_available(*weapon("weapon_gun", WeaponType::RANGED), 0)) << i;
		run().add_weapon(weapon("weapon_gun_" + std::to_string(i), WeaponType::RANGED), 0);
	}
	EXPECT_FALSE(run().has_weapon_slot_available(*weapon("weapon_gun", WeaponType::RANGED), 0));

	SetUp();
	effects()["max_melee_weapons"] = 0;
	auto untyped = std::make_shared<RunEntry>(); // no type: only the slot count matters
	EXPECT_TRUE(run().has_weapon_slot_available(*untyped, 0));
	effects()["no_duplicate_weapons"] = 1;
	run().add_weapon(weapon("weapon_gun", WeaponType::RANGED), 0);
	EXPECT_FALSE(run().has_weapon_slot_available(*weapon("weapon_gun", WeaponType::RANGED, 2), 0));
	EXPECT_TRUE(run().has_weapon_slot_available(*weapon("weapon_smg", WeaponType::RANGED), 0));
}

TEST_F(InventoryTest, CombiningNeedsTwoCopiesANextTierAndRoomBelowTheTierCap) {
	auto knife = weapon("weapon_knife");
	knife->upgrades_into = weapon("weapon_knife", WeaponType::MELEE, 1);
	run().add_weapon(knife, 0);
	EXPECT_FALSE(run().can_combine(*knife, 0));
	run().add_weapon(knife, 0);
	EXPECT_TRUE(run().can_combine(*knife, 0));
	effects()["max_weapon_tier"] = 0;
	EXPECT_FALSE(run().can_combine(*knife, 0));
	effects()["max_weapon_tier"] = 99;
	auto last = weapon("weapon_last");
	run().add_weapon(last, 0);
	run().add_weapon(last, 0);
	EXPECT_FALSE(run().can_combine(*last, 0));
	EXPECT_EQ(run().get_unique_weapon_ids(0).size(), 2u);
}

TEST_F(InventoryTest, CountsOfItemsTiersAndDuplicates) {
	auto coin = item("item_coin", 0, 1);
	run().add_character(item("character_a", 0), 0);
	EXPECT_EQ(run().get_remaining_max_nb_item(*coin, 0), 1);
	run().add_item(coin, 0);
	EXPECT_EQ(run().get_remaining_max_nb_item(*coin, 0), 0);
	run().add_item(item("item_gem", 3), 0);
	run().add_item(item("item_gem", 3), 0);
	EXPECT_EQ(run().get_remaining_max_nb_item(*item("item_any"), 0), Utils::LARGE_NUMBER);
	EXPECT_EQ(run().get_nb_item("character_a", 0), 1);
	EXPECT_EQ(run().get_nb_different_items_of_tier(0, 0), 1); // the character is left out
	EXPECT_EQ(run().get_nb_different_items_of_tier(-1, 0), 2);
	run().add_weapon(weapon("weapon_knife"), 0);
	run().add_weapon(weapon("weapon_knife", WeaponType::MELEE, 1), 0);
	EXPECT_EQ(run().get_duplicate_items_count(0), 2);
	run().remove_item(coin, 0);
	EXPECT_EQ(run().get_remaining_max_nb_item(*coin, 0), 1);
}

TEST_F(InventoryTest, WeaponCountersAndEffectQueries) {
	auto gun = weapon("weapon_gun");
	auto burn = std::make_shared<Effect>();
	burn->custom_key = "burn_on_hit";
	gun->effects = {burn};
	auto copy = std::static_pointer_cast<WeaponData>(run().add_weapon(gun, 0));
	run().add_weapon_dmg_dealt(0, 12, 0);
	run().add_weapon_dmg_dealt(1, 99, 0); // beyond the last slot
	EXPECT_EQ(copy->dmg_dealt_last_wave, 12);
	copy->on_tracked_value_updated();
	run().reset_weapons_dmg_dealt();
	run().reset_weapons_tracked_value_this_wave();
	EXPECT_EQ(copy->dmg_dealt_last_wave, 0);
	EXPECT_EQ(copy->tracked_value_added_this_wave, 0);
	EXPECT_EQ(copy->tracked_value, 1);
	EXPECT_TRUE(run().existing_weapon_has_effect("burn_on_hit"));
	EXPECT_FALSE(run().existing_weapon_has_effect("freeze_on_hit"));
}

TEST_F(InventoryTest, TrackedValuesAddWholeParts) {
	struct Case {
		const char* key;
		double value;
		int index;
		engine::Variant expected;
	};
	const std::vector<Case> cases = {
			{"character_builder", 3, 1, 3},
			{"item_bone_dice", 2, 1, engine::VariantList{0, 2}},
			{"item_coupon", 2.9, 0, 2},
			{"item_coupon", -2.9, 0, -2},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.key);
		SetUp();
		run().add_tracked_value(0, c.key, c.value, c.index);
		EXPECT_EQ(*run().get_tracked_value(c.key, 0), c.expected);
	}
	engine::LogCapture capture;
	run().add_tracked_value(0, "item_spyglass", 1); // not a key of the table: ignored
	EXPECT_TRUE(capture.contains("item_spyglass"));
	EXPECT_EQ(run().get_tracked_value("item_spyglass", 0), nullptr);
	run().add_tracked_value(1, "item_coupon", 5);
	run().reset();
	for (int slot = 0; slot < RunData::MAX_PLAYERS; ++slot) {
		EXPECT_EQ(run().tracked_item_effects[static_cast<std::size_t>(slot)], run().init_tracked_effects()) << slot;
	}
}

TEST_F(InventoryTest, RecyclingIsTrackedOnlyWithTheMachine) {
	effects()["recycling_gains"] = 35;
	auto sword = weapon("weapon_sword");
	sword->value = 30;
	run().update_recycling_tracking_value(*sword, 0);
	EXPECT_EQ(run().get_tracked_value("item_recycling_machine", 0)->as_int(), 0);
	run().add_item(item("item_recycling_machine"), 0);
	run().update_recycling_tracking_value(*sword, 0);
	// The shop's price at wave 1 is 30 + 1 + 3 = 34, and 34 × 35 % = 11.9.
	EXPECT_EQ(run().get_tracked_value("item_recycling_machine", 0)->as_int(), 11);
	effects()["weapons_price"] = 100; // priced as a weapon: 60 + 1 + 6 = 67, 67 × 35 % = 23.45
	run().update_recycling_tracking_value(*sword, 0);
	EXPECT_EQ(run().get_tracked_value("item_recycling_machine", 0)->as_int(), 34);
	run().set_recycling_price_source([](const RunEntry&, int, int) { return 100; });
	run().update_recycling_tracking_value(*sword, 0);
	EXPECT_EQ(run().get_tracked_value("item_recycling_machine", 0)->as_int(), 69);
	// Without a price source, the base value: 30 × 35 % = 10.5.
	run().set_recycling_price_source({});
	run().update_recycling_tracking_value(*sword, 0);
	EXPECT_EQ(run().get_tracked_value("item_recycling_machine", 0)->as_int(), 79);
}

} // namespace
