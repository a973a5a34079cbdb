#include "game/singletons/item_service.h"

#include "game/items/character_data.h"
#include "game/items/consumable_data.h"
#include "game/items/item_data.h"
#include "game/items/set_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/debug_flags.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

#include "engine/core/log.h"
#include "engine/core/random_number_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace game;

std::shared_ptr<ItemData> make_item(std::string id, int tier, int max_nb = -1) {
	auto item = std::make_shared<ItemData>();
	item->my_id = std::move(id);
	item->tier = tier;
	item->max_nb = max_nb;
	return item;
}

// The four tiers of one weapon, each upgrading into the next.
std::vector<std::shared_ptr<WeaponData>> make_weapon_tiers(const std::string& family, WeaponType type) {
	std::vector<std::shared_ptr<WeaponData>> tiers;
	for (int tier = 0; tier < 4; ++tier) {
		auto weapon = std::make_shared<WeaponData>();
		weapon->weapon_id = family;
		weapon->my_id = family + "_" + std::to_string(tier + 1);
		weapon->tier = tier;
		weapon->type = type;
		tiers.push_back(weapon);
	}
	for (int tier = 0; tier < 3; ++tier) {
		tiers[static_cast<std::size_t>(tier)]->upgrades_into = tiers[static_cast<std::size_t>(tier) + 1];
	}
	return tiers;
}

std::vector<std::string> ids_of(const std::vector<Offer>& offers) {
	std::vector<std::string> ids;
	for (const Offer& offer : offers) {
		ids.push_back(offer.entry ? offer.entry->my_id : "<null>");
	}
	return ids;
}

bool is_weapon(const Offer& offer) { return std::dynamic_pointer_cast<WeaponData>(offer.entry) != nullptr; }

// A catalogue of six items per tier ("item_<tier>_<n>") and six weapons (three
// melee, three ranged) with four tiers each, everything unlocked.
class ItemServiceDrawsTest : public ::testing::Test {
protected:
	void SetUp() override {
		Services::reset_for_tests();
		catalogue = &ItemService::get();
		for (int tier = 0; tier < 4; ++tier) {
			for (int n = 0; n < 6; ++n) {
				catalogue->items.push_back(make_item("item_" + std::to_string(tier) + "_" + std::to_string(n), tier));
			}
		}
		for (int n = 0; n < 6; ++n) {
			for (const auto& weapon :
					make_weapon_tiers("weapon_" + std::to_string(n), n < 3 ? WeaponType::MELEE : WeaponType::RANGED)) {
				catalogue->weapons.push_back(weapon);
			}
		}
		unlock_all();
		run().reset();
	}

	void unlock_all() {
		for (const auto& item : catalogue->items) {
			catalogue->unlocked.items.insert(item->my_id);
		}
		for (const auto& weapon : catalogue->weapons) {
			catalogue->unlocked.weapons.insert(weapon->weapon_id);
		}
		catalogue->init_unlocked_pool();
	}

	static void seed(std::uint64_t value) {
		utils().rng().seed(value);
		engine::global_rng().seed(value * 7919 + 1);
	}

	RunData& run() { return run_data(); }
	engine::VariantMap& effects() { return run().get_player_effects(0); }

	std::vector<Offer> fill(int wave, const ItemServiceGetShopItemsArgs& args) {
		return catalogue->get_player_shop_items(wave, 0, args);
	}
	std::vector<Offer> fill(int wave) { return fill(wave, ItemServiceGetShopItemsArgs(0)); }

	std::shared_ptr<ItemParentData> draw(int wave, int type, int fixed_tier = -1) {
		GetRandItemForWaveArgs args;
		args.fixed_tier = fixed_tier;
		return catalogue->get_rand_item_from_wave(wave, type, args, 0);
	}

	ItemService* catalogue = nullptr;
};

TEST_F(ItemServiceDrawsTest, TheSameSeedsGiveTheSameFourOffers) {
	for (int wave : {1, 4, 12, 25}) {
		SCOPED_TRACE("wave " + std::to_string(wave));
		run().current_wave = wave;
		seed(42);
		const auto first = fill(wave);
		seed(42);
		const auto second = fill(wave);
		ASSERT_EQ(first.size(), 4u);
		EXPECT_EQ(ids_of(first), ids_of(second));
		for (const Offer& offer : first) {
			EXPECT_EQ(offer.wave_value, wave);
		}
	}
	// Another seed gives another shop somewhere along the way.
	bool differs = false;
	run().current_wave = 12;
	seed(42);
	const auto reference = ids_of(fill(12));
	for (std::uint64_t s = 1; s < 20 && !differs; ++s) {
		seed(s);
		differs = ids_of(fill(12)) != reference;
	}
	EXPECT_TRUE(differs);
}

TEST_F(ItemServiceDrawsTest, TierRollMatchesTheWaveAndLuckChances) {
	struct Case {
		int wave;
		int luck;
		double uncommon, rare, legendary;
	};
	const std::vector<Case> cases = {
			{1, 0, 0.0, 0.0, 0.0},
			{2, 0, 0.06, 0.0, 0.0},
			{4, 0, 0.18, 0.02, 0.0},
			{8, 0, 0.42, 0.1, 0.0023},
			{10, 0, 0.54, 0.14, 0.0069},
			{20, 0, 0.6, 0.25, 0.0299},
			{10, 50, 0.6, 0.21, 0.01035},
			{10, -50, 0.54 / 1.5, 0.14 / 1.5, 0.0069 / 1.5},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE("wave " + std::to_string(c.wave) + ", luck " + std::to_string(c.luck));
		effects()["stat_luck"] = c.luck;
		for (std::uint64_t s = 0; s < 300; ++s) {
			engine::global_rng().seed(s);
			const double r = engine::global_rng().randf();
			const int expected = r <= c.legendary ? 3 : r <= c.rare ? 2 : r <= c.uncommon ? 1 : 0;
			engine::global_rng().seed(s);
			ASSERT_EQ(catalogue->get_tier_from_wave(c.wave, 0), expected) << "r = " << r;
		}
	}
	effects()["stat_luck"] = 0;
	EXPECT_EQ(catalogue->get_tier_from_wave(1, 0, 1), Tier::UNCOMMON);
	EXPECT_EQ(catalogue->get_tier_from_wave(1, 0, 7), Tier::LEGENDARY);
	EXPECT_EQ(catalogue->get_tier_from_wave(1, 0, -2), Tier::COMMON);
}

TEST_F(ItemServiceDrawsTest, EarlyWavesGuaranteeWeaponsInTheFirstSlots) {
	run().current_wave = 1;
	for (std::uint64_t s = 0; s < 20; ++s) {
		seed(s);
		const auto offers = fill(1);
		ASSERT_EQ(offers.size(), 4u);
		EXPECT_TRUE(is_weapon(offers[0]) && is_weapon(offers[1]));
		EXPECT_FALSE(is_weapon(offers[2]) || is_weapon(offers[3]));

		// A locked weapon counts toward the guarantee.
		ItemServiceGetShopItemsArgs args(0);
		args.count = 3;
		args.locked_items = {{catalogue->weapons[0], 1}};
		const auto rest = fill(1, args);
		ASSERT_EQ(rest.size(), 3u);
		EXPECT_TRUE(is_weapon(rest[0]));
		EXPECT_FALSE(is_weapon(rest[1]) || is_weapon(rest[2]));
	}
	// From wave 3 to 5 the first slot is a weapon unless a locked one meets the guarantee.
	run().current_wave = 4;
	int free_slot_weapons = 0;
	for (std::uint64_t s = 0; s < 200; ++s) {
		seed(s);
		EXPECT_TRUE(is_weapon(fill(4)[0]));
		ItemServiceGetShopItemsArgs args(0);
		args.count = 3;
		args.locked_items = {{catalogue->weapons[0], 4}};
		free_slot_weapons += is_weapon(fill(4, args)[0]) ? 1 : 0;
	}
	EXPECT_GT(free_slot_weapons, 30);
	EXPECT_LT(free_slot_weapons, 110);
}

TEST_F(ItemServiceDrawsTest, GuaranteedItemsAndMissingWeaponSlotsShapeTheSlots) {
	run().current_wave = 6;
	effects()["guaranteed_shop_items"] =
			engine::VariantList{engine::VariantList{"item_3_5", 1}, engine::VariantList{"item_2_4", 1}};
	seed(3);
	auto offers = fill(6);
	ASSERT_EQ(offers.size(), 4u);
	EXPECT_EQ(offers[0].entry->my_id, "item_3_5");
	EXPECT_EQ(offers[1].entry->my_id, "item_2_4");

	effects()["guaranteed_shop_items"] = engine::VariantList{};
	effects()["weapon_slot"] = 0;
	for (int wave : {1, 2, 8}) {
		run().current_wave = wave;
		for (std::uint64_t s = 0; s < 20; ++s) {
			seed(s);
			offers = fill(wave);
			ASSERT_EQ(offers.size(), 4u);
			EXPECT_TRUE(std::none_of(offers.begin(), offers.end(), is_weapon)) << "wave " << wave;
		}
	}
}

TEST_F(ItemServiceDrawsTest, ARerollNeverRepeatsTheReplacedOffersNorItself) {
	run().current_wave = 9;
	for (std::uint64_t s = 0; s < 50; ++s) {
		seed(s);
		const auto first = fill(9);
		ItemServiceGetShopItemsArgs args(0);
		args.prev_items = first;
		const auto second = fill(9, args);
		ASSERT_EQ(second.size(), 4u);
		std::set<std::string> seen;
		for (const std::string& id : ids_of(first)) {
			seen.insert(id);
		}
		for (const std::string& id : ids_of(second)) {
			EXPECT_TRUE(seen.insert(id).second) << id << " came twice";
		}
	}
}

TEST_F(ItemServiceDrawsTest, ALockedOfferStaysOutOfTheDrawAndInTheRun) {
	run().current_wave = 9;
	const auto locked = catalogue->items[2];
	run().lock_player_shop_item(locked, 7, 0);
	for (std::uint64_t s = 0; s < 100; ++s) {
		seed(s);
		ItemServiceGetShopItemsArgs args(0);
		args.locked_items = run().get_player_locked_shop_items(0);
		args.prev_items = args.locked_items;
		args.count = ItemService::NB_SHOP_ITEMS - static_cast<int>(args.locked_items.size());
		const auto offers = fill(9, args);
		ASSERT_EQ(offers.size(), 3u);
		for (const std::string& id : ids_of(offers)) {
			EXPECT_NE(id, locked->my_id);
		}
	}
	const auto still_locked = run().get_player_locked_shop_items(0);
	ASSERT_EQ(still_locked.size(), 1u);
	EXPECT_EQ(still_locked[0].entry, locked);
	EXPECT_EQ(still_locked[0].wave_value, 7);
}

TEST_F(ItemServiceDrawsTest, BannedItemsAndGroupsNeverAppear) {
	catalogue->items.push_back(make_item("item_crown", 0)); // in the "harvesting" group
	unlock_all();
	auto character = std::make_shared<CharacterData>();
	character->my_id = "character_test";
	character->banned_items = {"item_0_1", "item_0_2"};
	character->banned_item_groups = {"harvesting", "no_such_group"};
	run().add_character(character, 0);
	effects()["remove_shop_items"] = engine::VariantList{"unwanted"};
	catalogue->items[0]->tags = {"unwanted"};

	engine::LogCapture log;
	for (std::uint64_t s = 0; s < 300; ++s) {
		seed(s);
		const auto item = draw(1, ItemService::ITEMS, Tier::COMMON);
		ASSERT_TRUE(item);
		EXPECT_NE(item->my_id, "item_0_1");
		EXPECT_NE(item->my_id, "item_0_2");
		EXPECT_NE(item->my_id, "item_crown");
		EXPECT_NE(item->my_id, "item_0_0");
	}
	EXPECT_TRUE(log.contains("no_such_group does not exist in ItemService.item_groups"));
}

TEST_F(ItemServiceDrawsTest, WeaponTierLimitsHoldWhateverTheRoll) {
	run().current_wave = 20;
	effects()["stat_luck"] = 500;
	effects()["max_weapon_tier"] = 1;
	for (std::uint64_t s = 0; s < 200; ++s) {
		seed(s);
		const auto weapon = draw(20, ItemService::WEAPONS);
		ASSERT_TRUE(weapon);
		EXPECT_LE(weapon->tier, 1);
		EXPECT_LE(draw(20, ItemService::WEAPONS, Tier::LEGENDARY)->tier, 1);
	}
	effects()["max_weapon_tier"] = 99;
	effects()["min_weapon_tier"] = 2;
	effects()["stat_luck"] = 0;
	for (std::uint64_t s = 0; s < 100; ++s) {
		seed(s);
		EXPECT_GE(draw(1, ItemService::WEAPONS)->tier, 2);
	}
}

TEST_F(ItemServiceDrawsTest, NoDuplicateWeaponsKeepsLowerAndFinalTiersOut) {
	run().current_wave = 10;
	effects()["no_duplicate_weapons"] = 1;
	const auto& family = catalogue->weapons; // weapon_0 tiers are elements 0 to 3
	run().add_weapon(family[2], 0);          // rare copy of weapon_0
	run().add_weapon(catalogue->weapons[7], 0); // legendary weapon_1, nothing above it
	for (std::uint64_t s = 0; s < 300; ++s) {
		seed(s);
		for (int tier : {0, 1}) {
			EXPECT_NE(draw(10, ItemService::WEAPONS, tier)->weapon_id, "weapon_0");
		}
		EXPECT_NE(draw(10, ItemService::WEAPONS, 3)->weapon_id, "weapon_1");
	}
	bool rare_offered = false;
	for (std::uint64_t s = 0; s < 300 && !rare_offered; ++s) {
		seed(s);
		rare_offered = draw(10, ItemService::WEAPONS, 2)->my_id == "weapon_0_3";
	}
	EXPECT_TRUE(rare_offered);
}

TEST_F(ItemServiceDrawsTest, LimitedItemsStayOutUntilNothingElseIsLeft) {
	auto limited = make_item("item_limited", Tier::LEGENDARY, 1);
	catalogue->items.push_back(limited);
	unlock_all();
	auto crate = std::make_shared<ConsumableData>();
	crate->my_id = "consumable_legendary_item_box";

	// Owned, or locked in the shop: either counts for a crate.
	for (bool locked : {false, true}) {
		SCOPED_TRACE(locked ? "locked" : "owned");
		run().reset();
		if (locked) {
			run().lock_player_shop_item(limited, 3, 0);
		} else {
			run().add_item(limited, 0);
		}
		for (std::uint64_t s = 0; s < 200; ++s) {
			seed(s);
			EXPECT_NE(catalogue->process_item_box(*crate, 1, 0)->my_id, "item_limited");
		}
	}
	// Not yet owned, it comes.
	run().reset();
	bool drawn = false;
	for (std::uint64_t s = 0; s < 200 && !drawn; ++s) {
		seed(s);
		drawn = catalogue->process_item_box(*crate, 1, 0)->my_id == "item_limited";
	}
	EXPECT_TRUE(drawn);

	// The only entry of its tier: the limit gives way rather than an empty draw.
	catalogue->items = {limited};
	unlock_all();
	GetRandItemForWaveArgs args;
	args.fixed_tier = Tier::LEGENDARY;
	args.owned_and_shop_items = {limited};
	seed(1);
	EXPECT_EQ(catalogue->get_rand_item_from_wave(1, ItemService::ITEMS, args, 0)->my_id, "item_limited");

	// Cursed copies are counted against the catalogue entry.
	auto cursed = std::dynamic_pointer_cast<ItemData>(limited->duplicate_entry());
	cursed->is_cursed = true;
	cursed->max_nb = 5;
	const auto counted = catalogue->get_limited_items({cursed, limited, make_item("item_free", 0)});
	ASSERT_EQ(counted.size(), 1u);
	EXPECT_EQ(counted.at("item_limited").first, limited);
	EXPECT_EQ(counted.at("item_limited").second, 2);
}

TEST_F(ItemServiceDrawsTest, ALegendaryCrateDrawsTheTopTier) {
	auto legendary = std::make_shared<ConsumableData>();
	legendary->my_id = "consumable_legendary_item_box";
	auto ordinary = std::make_shared<ConsumableData>();
	ordinary->my_id = "consumable_item_box";
	for (std::uint64_t s = 0; s < 50; ++s) {
		seed(s);
		auto item = catalogue->process_item_box(*legendary, 1, 0);
		ASSERT_TRUE(item);
		EXPECT_EQ(item->tier, Tier::LEGENDARY);
		EXPECT_EQ(ItemService::get_tier_number(item->tier), "IV");
		EXPECT_EQ(catalogue->process_item_box(*ordinary, 1, 0)->tier, Tier::COMMON);
	}
}

TEST_F(ItemServiceDrawsTest, EmptyPoolsGiveFewerOffersAndNoCrash) {
	catalogue->unlocked.weapons.clear();
	catalogue->init_unlocked_pool();
	run().current_wave = 1;
	seed(5);
	auto offers = fill(1);
	EXPECT_EQ(offers.size(), 2u); // the two weapon slots found nothing
	for (const Offer& offer : offers) {
		EXPECT_TRUE(offer.entry);
	}
	catalogue->unlocked = {};
	catalogue->init_unlocked_pool();
	EXPECT_TRUE(fill(1).empty());
	EXPECT_EQ(catalogue->get_rand_item_for_wave(3, 0), nullptr);
}

TEST_F(ItemServiceDrawsTest, TheOwnedListIsReadOnlyAndBuiltFromTheShop) {
	run().add_item(catalogue->items[0], 0);
	std::vector<std::vector<Offer>> shop(4);
	shop[0] = {{catalogue->items[5], 1}, {catalogue->weapons[0], 1}};
	ItemServiceGetShopItemsArgs args(shop, 0);
	EXPECT_EQ(args.count, ItemService::NB_SHOP_ITEMS);
	ASSERT_EQ(args.owned_and_shop_items().size(), 2u);
	EXPECT_EQ(args.owned_and_shop_items()[1], catalogue->items[5]);
	engine::LogCapture log;
	args.set_owned_and_shop_items({});
	EXPECT_TRUE(log.contains("owned_and_shop_items is readonly"));
	EXPECT_EQ(args.owned_and_shop_items().size(), 2u);
}

TEST_F(ItemServiceDrawsTest, ForcedShopItemReplacesAboutHalfTheDraws) {
	services().debug_flags().force_item_in_shop = "item_3_0";
	int forced = 0;
	for (std::uint64_t s = 0; s < 200; ++s) {
		seed(s);
		forced += draw(1, ItemService::ITEMS)->my_id == "item_3_0" ? 1 : 0;
	}
	EXPECT_GT(forced, 60);
	EXPECT_LT(forced, 140);
}

} // namespace
