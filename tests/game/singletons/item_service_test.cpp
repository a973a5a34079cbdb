/*
 * Checks ItemService as a catalogue: which entries reach the shop pools, how entries are found by
 * id, how copies are compared and how changes are announced. Each test gets its own Services
 * object and fills the public lists of the catalogue by hand with small entries from the make_
 * helpers. Pools are built from those lists together with the unlocked ids, so a test must fill
 * both before it calls init_unlocked_pool. Lookups by id follow later edits of the lists without
 * such a call.
 */
#include "game/singletons/item_service.h"

#include "game/effects/effect.h"
#include "game/items/consumable_data.h"
#include "game/items/difficulty_data.h"
#include "game/items/item_data.h"
#include "game/items/set_data.h"
#include "game/items/upgrade_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/weapons/weapon_stats.h"
#include "game/zones/backgrounds/background_data.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::ItemData;
using game::ItemService;
using game::WeaponData;
using game::WeaponType;

// The max_nb default of -1 leaves an item in the pools; the pool test passes 0 to keep one out and
// 2 for a limited item that still appears.
std::shared_ptr<ItemData> make_item(std::string id, int tier, int max_nb = -1) {
	auto item = std::make_shared<ItemData>();
	item->my_id = std::move(id);
	item->tier = tier;
	item->max_nb = max_nb;
	return item;
}

std::shared_ptr<WeaponData> make_weapon(std::string family, int tier, WeaponType type = WeaponType::MELEE) {
	auto weapon = std::make_shared<WeaponData>();
	weapon->weapon_id = family;
	weapon->my_id = family + "_" + std::to_string(tier + 1);
	weapon->tier = tier;
	weapon->type = type;
	// Writes straight into stats, which relies on a new WeaponData already owning a stats object.
	weapon->stats->damage = 5;
	weapon->stats->scaling_stats = {{"stat_melee_damage", 1.0}};
	return weapon;
}

std::shared_ptr<game::Effect> make_effect(std::string key, long long value) {
	auto effect = std::make_shared<game::Effect>();
	effect->key = std::move(key);
	effect->value = value;
	return effect;
}

class ItemServiceTest : public ::testing::Test {
protected:
	// Must be declared before catalogue: members are initialized in declaration order, and
	// ItemService::get() has to find these services in place.
	game::Services services;
	ItemService& catalogue = ItemService::get();
};

TEST_F(ItemServiceTest, TakesThePlaceOfTheRunStateCatalogue) {
	// Both routes must lead to one object, so that entries set through ItemService are found by
	// code that knows only services.catalogue(), as the difficulty lookups below do.
	EXPECT_EQ(&services.catalogue(), &catalogue);
	auto easy = std::make_shared<game::DifficultyData>();
	easy->value = 0;
	auto hard = std::make_shared<game::DifficultyData>();
	hard->value = 3;
	catalogue.difficulties = {easy, hard};
	EXPECT_EQ(services.catalogue().find_difficulty(3), hard);
	EXPECT_EQ(services.catalogue().find_difficulty(5), nullptr);
	// Compared with the count before the reset, so the check holds however many rebuilds the setup
	// has caused.
	const int before = catalogue.pool_rebuilds;
	services.run_data().reset();
	EXPECT_EQ(catalogue.pool_rebuilds, before + 1);
}

TEST_F(ItemServiceTest, PoolsHoldUnlockedEntriesByTier) {
	auto common = make_item("item_common", 0);
	auto limited = make_item("item_limited", 2, 2);
	auto never = make_item("item_never", 1, 0);
	auto locked = make_item("item_locked", 0);
	catalogue.items = {common, limited, never, locked};
	auto knife_1 = make_weapon("weapon_knife", 0);
	auto knife_3 = make_weapon("weapon_knife", 2);
	auto gun_1 = make_weapon("weapon_gun", 0, WeaponType::RANGED);
	catalogue.weapons = {knife_1, knife_3, gun_1};
	auto armor_2 = std::make_shared<game::UpgradeData>();
	armor_2->my_id = "upgrade_armor_2";
	armor_2->upgrade_id = "upgrade_armor";
	armor_2->tier = 1;
	catalogue.upgrades = {armor_2};
	auto fruit = std::make_shared<game::ConsumableData>();
	fruit->my_id = "consumable_fruit";
	catalogue.consumables = {fruit};
	catalogue.unlocked.items = {"item_common", "item_limited", "item_never"};
	// Weapons and upgrades are unlocked by family: weapon_knife lets in both knife tiers, and
	// upgrade_armor lets in upgrade_armor_2. The gun's family is not listed, so it stays out of
	// every pool.
	catalogue.unlocked.weapons = {"weapon_knife"};
	catalogue.unlocked.upgrades = {"upgrade_armor"};
	catalogue.unlocked.consumables = {"consumable_fruit"};
	catalogue.init_unlocked_pool();

	using Pool = ItemService::EntryList;
	EXPECT_EQ(catalogue.get_pool(0, ItemService::ITEMS), (Pool{common}));
	EXPECT_EQ(catalogue.get_pool(0, ItemService::ALL_ITEMS), (Pool{common, knife_1}));
	EXPECT_EQ(catalogue.get_pool(2, ItemService::ALL_ITEMS), (Pool{limited, knife_3}));
	EXPECT_EQ(catalogue.get_pool(2, ItemService::WEAPONS), (Pool{knife_3}));
	EXPECT_TRUE(catalogue.get_pool(1, ItemService::ITEMS).empty());
	EXPECT_EQ(catalogue.get_pool(1, ItemService::UPGRADES), (Pool{armor_2}));
	EXPECT_EQ(catalogue.get_pool(0, ItemService::CONSUMABLES), (Pool{fruit}));
	// A tier beyond the four rows, or an unknown pool kind such as 7, yields an empty pool instead
	// of failing.
	EXPECT_TRUE(catalogue.get_pool(4, ItemService::ITEMS).empty());
	EXPECT_TRUE(catalogue.get_pool(0, 7).empty());
	const auto& rows = catalogue.tiers_data();
	ASSERT_EQ(rows.size(), 4u);
	EXPECT_EQ(rows[2].min_wave, 2.0);
	EXPECT_EQ(rows[3].wave_bonus_chance, 0.0023);
	EXPECT_EQ(rows[1].max_chance, 0.6);
}

TEST_F(ItemServiceTest, LooksUpById) {
	auto first = make_item("item_a", 0);
	first->value = 7;
	auto second = make_item("item_b", 0);
	second->value = 7;
	catalogue.items = {first, second};
	EXPECT_EQ(ItemService::get_element(catalogue.items, "item_b"), second);
	EXPECT_EQ(ItemService::get_element(catalogue.items, "", 7), first);
	// Both entries have the value 7, yet item_c finds nothing: the value is no fallback for an id
	// that is not in the list.
	EXPECT_EQ(ItemService::get_element(catalogue.items, "item_c", 7), nullptr);
	EXPECT_EQ(catalogue.get_item_from_id("item_b"), second);

	// Items added later are found; removed ones are not.
	auto late = make_item("item_late", 1);
	// The list is edited directly after a lookup has already run, so anything remembered from that
	// lookup must not hide the new entry or keep the removed one alive.
	catalogue.items.push_back(late);
	EXPECT_EQ(catalogue.get_item_from_id("item_late"), late);
	catalogue.items.pop_back();
	EXPECT_EQ(catalogue.find_item("item_late"), nullptr);

	// The capture has to exist before the failing lookup, or the message would be missed.
	engine::LogCapture log;
	EXPECT_EQ(catalogue.get_item_from_id("item_nope"), nullptr);
	EXPECT_TRUE(log.contains("item_id not found in items"));

	// An unknown set gives a blank object and not null, so callers can read its fields; an unknown
	// item gives null and a log line.
	EXPECT_TRUE(catalogue.get_set("set_nope"));
	EXPECT_EQ(catalogue.get_set("set_nope")->my_id, "");
	EXPECT_TRUE(catalogue.get_icon("icon_nope").is_empty());
	EXPECT_EQ(catalogue.get_random_elite_id_from_zone(3), "");
}

TEST_F(ItemServiceTest, MissingGuaranteedShopItemsAreReportedAndSkipped) {
	auto lens = make_item("item_lens", 0);
	catalogue.items = {lens};
	// The call takes ids off this list as it goes. The first call logs and drops the missing id,
	// then returns the lens and removes it too, leaving item_other. The second call drops that
	// one, finds nothing more and returns null.
	std::vector<std::string> ids = {"item_removed_with_a_pack", "item_lens", "item_other"};
	engine::LogCapture log;
	EXPECT_EQ(catalogue.take_next_guaranteed_item(ids), lens);
	EXPECT_TRUE(log.contains("guaranteed shop item \"item_removed_with_a_pack\" is not in the catalogue"));
	EXPECT_EQ(ids, (std::vector<std::string>{"item_other"}));
	EXPECT_EQ(catalogue.take_next_guaranteed_item(ids), nullptr);
	EXPECT_TRUE(ids.empty());
}

TEST_F(ItemServiceTest, ComparesItemsAndWeapons) {
	auto item = make_item("item_a", 1);
	item->effects = {make_effect("stat_armor", 2)};
	auto copy = std::static_pointer_cast<ItemData>(item->duplicate_entry());
	EXPECT_TRUE(ItemService::is_same_item(*item, *copy));
	copy->is_cursed = true;
	EXPECT_FALSE(ItemService::is_same_item(*item, *copy));

	auto weapon = make_weapon("weapon_knife", 0);
	weapon->effects = {make_effect("stat_armor", 2)};
	auto other = std::static_pointer_cast<WeaponData>(weapon->duplicate_entry());
	// A fresh effect replaces the copied one, so the edits below cannot reach the original
	// weapon's effect.
	other->effects = {make_effect("stat_armor", 2)};
	other->effects[0]->text_key = "SOMETHING_ELSE";
	// A different text_key alone leaves weapons the same; the changed value below does not.
	EXPECT_TRUE(ItemService::is_same_weapon(*weapon, *other));
	other->effects[0]->value = 3;
	EXPECT_FALSE(ItemService::is_same_weapon(*weapon, *other));
	auto stronger = std::static_pointer_cast<WeaponData>(weapon->duplicate_entry());
	// This also needs duplicate_entry to give the copy its own stats: with shared stats the change
	// would hit both weapons and they would still match.
	stronger->stats->scaling_stats = {{"stat_melee_damage", 1.5}};
	EXPECT_FALSE(ItemService::is_same_weapon(*weapon, *stronger));
}

TEST_F(ItemServiceTest, OrdersStartingWeaponsMeleeFirst) {
	auto gun = make_weapon("weapon_gun", 0, WeaponType::RANGED);
	auto knife = make_weapon("weapon_knife", 0);
	auto bow = make_weapon("weapon_bow", 0, WeaponType::RANGED);
	// Within a type the given order is kept: gun stays before bow, where sorting by name would
	// swap them.
	EXPECT_EQ(ItemService::get_ordered_starting_weapons({gun, knife, bow}),
			(std::vector<std::shared_ptr<WeaponData>>{knife, gun, bow}));
}

TEST_F(ItemServiceTest, BackgroundChangesAreSignalled) {
	int updates = 0;
	catalogue.backgrounds_updated.connect([&] { ++updates; });
	auto sand = std::make_shared<game::BackgroundData>();
	catalogue.add_backgrounds({sand});
	// The qualified name reads the list of the RunCatalogue part, showing that backgrounds added
	// through ItemService arrive there.
	EXPECT_EQ(services.catalogue().RunCatalogue::backgrounds.size(), 1u);
	catalogue.remove_backgrounds({sand});
	// One signal for the addition and one for the removal.
	EXPECT_EQ(updates, 2);
	EXPECT_TRUE(catalogue.backgrounds.empty());
}

} // namespace
