/*
 * Checks what ItemService charges, pays back and shows: shop and reroll prices, recycling values,
 * the chance of being caught, and the face on a shop offer. The first fixture resets the services
 * before each test and keeps a pointer to the catalogue. The price tables load one case at a time
 * into the effects of player 0 and then query the catalogue, so a case must be loaded before its
 * price is read. The second fixture adds icons on top and compares texture paths for a character
 * and an offer.
 */
#include "game/singletons/item_service.h"

#include "game/items/character_data.h"
#include "game/items/icon_data.h"
#include "game/items/item_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game;

class ItemServicePricesTest : public ::testing::Test {
protected:
	void SetUp() override {
		// The reset comes before the catalogue pointer is taken, so the pointer belongs to the
		// services this test runs with.
		Services::reset_for_tests();
		catalogue = &ItemService::get();
		run().reset();
		run().current_wave = 10;
	}
	RunData& run() { return run_data(); }
	// Returns a reference into the run, so writes reach what the price methods read. It is fetched
	// anew on each call instead of being held across a reset.
	engine::VariantMap& effects() { return run().get_player_effects(0); }
	// Every price effect back to its default, then the case's.
	void with_effects(const engine::VariantMap& changes) {
		run().reset();
		for (const auto& [key, value] : changes) {
			effects()[key] = value;
		}
	}

	ItemService* catalogue = nullptr;
};

// The expected prices fit base + wave + base × wave / 10, cut to a whole number: base 10 at wave
// 10 gives 10 + 10 + 10 = 30, and base 1 at wave 1 gives 2.1, so 2. weapons_price changes the base
// first, so +20 % gives 12 + 10 + 12 = 34 and not 36. items_price scales the whole sum.
TEST_F(ItemServicePricesTest, PricesFollowTheWaveAndThePriceEffects) {
	using engine::VariantList;
	struct Case {
		const char* what;
		engine::VariantMap effects;
		int wave;
		int base;
		bool affected;
		bool is_weapon;
		std::string item_id;
		int price;
	};
	// The id item_xyz contains both fragments, and the first in the list wins: 30 rises by half to
	// 45, where the second would give 15. This effect scales the finished price, since a base
	// raised to 15 would give 40.
	const engine::VariantList specific = {VariantList{"item_", 50}, VariantList{"item_x", -50}};
	const std::vector<Case> cases = {
			{"wave 1", {}, 1, 10, true, false, "", 12},
			{"wave 10", {}, 10, 10, true, false, "", 30},
			{"wave 20", {}, 20, 50, true, false, "", 170},
			{"endless wave 25", {}, 25, 50, true, false, "", 212},
			{"base 1", {}, 1, 1, true, false, "", 2},
			{"items -10 %", {{"items_price", -10}}, 10, 10, true, false, "", 27},
			{"items -80 % is 4, not 3", {{"items_price", -80}}, 10, 5, true, false, "", 4},
			{"never below 1", {{"items_price", -150}}, 10, 10, true, false, "", 1},
			{"weapons +20 %", {{"weapons_price", 20}}, 10, 10, true, true, "", 34},
			{"weapons price leaves items", {{"weapons_price", 20}}, 10, 10, true, false, "", 30},
			{"unaffected weapon", {{"weapons_price", 20}, {"items_price", -50}}, 10, 10, false, true, "", 30},
			{"unaffected endless", {{"items_price", 30}}, 25, 50, false, false, "", 200},
			{"first matching fragment", {{"specific_items_price", specific}}, 10, 10, true, false, "item_xyz", 45},
			{"no matching fragment", {{"specific_items_price", specific}}, 10, 10, true, false, "weapon_knife", 30},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		with_effects(c.effects);
		// An unaffected price skips the effects and the endless rise alike: base 50 at wave 25
		// stays at 200, while the affected one becomes 212.
		EXPECT_EQ(catalogue->get_value(c.wave, c.base, 0, c.affected, c.is_weapon, c.item_id), c.price);
	}
}

TEST_F(ItemServicePricesTest, RerollPricesRiseByStepsAndTheEffectDiscounts) {
	struct Case {
		int wave;
		int reroll_price;
		std::vector<int> prices; // for 0, 1, 2... paid rerolls
		int discount;            // of the first
	};
	// Only paid rerolls count: a free one leaves the count, and so the price, where it was.
	const std::vector<Case> cases = {
			{1, 0, {1, 2, 3}, 0},
			{5, 0, {3, 4}, 0},
			{10, 0, {8, 11, 14}, 0},
			{20, 0, {16, 22}, 0},
			{25, 0, {21, 30}, 0},
			{10, -50, {4, 6, 7}, 4},
			{10, -95, {1, 2, 2}, 7}, // the factor stops at 0.1
			{10, -150, {1, 2, 2}, 7},
			{10, 100, {16, 22}, -8},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE("wave " + std::to_string(c.wave) + ", reroll price " + std::to_string(c.reroll_price));
		with_effects({{"reroll_price", c.reroll_price}});
		for (std::size_t count = 0; count < c.prices.size(); ++count) {
			EXPECT_EQ(catalogue->get_reroll_price(c.wave, static_cast<int>(count), 0).first, c.prices[count])
					<< count << " paid rerolls";
		}
		// The second value is the full price minus the charged one, so it turns negative when
		// rerolls get dearer: 8 - 16 = -8.
		EXPECT_EQ(catalogue->get_reroll_price(c.wave, 0, 0).second, c.discount);
	}
	// 10 × 0.3 is 3.0000000000000004 in doubles: the price is 3, not 4.
	with_effects({{"reroll_price", -70}});
	// The full price here is 10, so the pair holds the charge of 3 and the discount of 7.
	EXPECT_EQ(catalogue->get_reroll_price(4, 7, 0), std::make_pair(3, 7));
}

// The values fit a share of 0.25 plus recycling_gains / 100, cut down: 30 × 0.25 = 7.5 gives 7.
// Gains of 100 would make the share 1.25, but the value stops at the price. Gains of -50 would
// make it negative, yet 1 is paid.
TEST_F(ItemServicePricesTest, RecyclingGivesAShareOfThePriceNeverAboveIt) {
	struct Case {
		const char* what;
		engine::VariantMap effects;
		int current_wave;
		int wave;
		int base;
		bool is_weapon;
		bool affected;
		int value;
	};
	// The cap does include the price effects and the endless rise: base 10 at wave 25 costs 60 ×
	// 1.06 × 0.5 = 31.8, so at most 31 comes back.
	const std::vector<Case> cases = {
			{"a quarter", {}, 10, 10, 10, false, true, 7},
			{"full gains", {{"recycling_gains", 100}}, 10, 10, 10, false, true, 30},
			{"wave 1", {}, 1, 1, 10, false, true, 3},
			{"endless: no price effects nor endless part", {}, 25, 25, 50, false, true, 50},
			{"base 1", {{"recycling_gains", 100}}, 30, 30, 1, false, true, 1},
			{"gains floor", {{"recycling_gains", -50}}, 10, 10, 10, false, true, 1},
			{"cheaper items", {{"items_price", -50}, {"recycling_gains", 100}}, 10, 10, 10, false, true, 15},
			{"capped by the price", {{"items_price", -50}, {"recycling_gains", 100}}, 25, 25, 10, false, true, 31},
			{"unaffected", {{"items_price", -50}, {"recycling_gains", 100}}, 10, 10, 10, false, false, 30},
			{"dearer weapons", {{"weapons_price", 100}}, 10, 10, 10, true, true, 12},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		with_effects(c.effects);
		// Set after with_effects, so that the run reset inside it cannot undo the case's wave.
		run().current_wave = c.current_wave;
		EXPECT_EQ(catalogue->get_recycling_value(c.wave, c.base, 0, c.is_weapon, c.affected), c.value);
	}
}

TEST_F(ItemServicePricesTest, TheCaughtChanceGrowsWithWavePriceAndTierUpTo95Percent) {
	auto common = std::make_shared<ItemData>();
	auto legendary = std::make_shared<ItemData>();
	legendary->tier = Tier::LEGENDARY;
	EXPECT_DOUBLE_EQ(catalogue->get_chance_getting_caught(*common, 30, 10), 0.025);
	// The optional last argument is added to the chance: 0.025 + 0.1 = 0.125. The 3.0 below would
	// pass certainty, yet the result stops at 0.95.
	EXPECT_DOUBLE_EQ(catalogue->get_chance_getting_caught(*common, 30, 10, 0.1), 0.125);
	EXPECT_DOUBLE_EQ(catalogue->get_chance_getting_caught(*legendary, 150, 20), 0.95);
	EXPECT_DOUBLE_EQ(catalogue->get_chance_getting_caught(*common, 1, 1, 3.0), 0.95);
}

// Faces of shop offers: a character, a player holding some entries, and
// icons named after their ids.
class DuplicateIconTest : public ItemServicePricesTest {
protected:
	void SetUp() override {
		// The base SetUp must run first: it sets the catalogue pointer that the loop pushes icons
		// through.
		ItemServicePricesTest::SetUp();
		for (const char* id : {"icon_curious_happy", "icon_curious_sad", "icon_king_happy", "icon_king_sad",
					 "icon_fairy_happy", "icon_fairy_sad"}) {
			auto icon = std::make_shared<IconData>();
			icon->my_id = id;
			icon->icon = engine::TextureRef(std::string("ui/") + id + ".png");
			catalogue->icons.push_back(icon);
		}
	}
	static std::shared_ptr<CharacterData> character(const std::string& id) {
		auto entry = std::make_shared<CharacterData>();
		entry->my_id = id;
		entry->icon = engine::TextureRef("characters/" + id + ".png");
		return entry;
	}
	static std::shared_ptr<ItemData> item(const std::string& id, int tier) {
		auto entry = std::make_shared<ItemData>();
		entry->my_id = id;
		entry->tier = tier;
		return entry;
	}
	static std::shared_ptr<WeaponData> weapon(const std::string& family, int tier) {
		auto entry = std::make_shared<WeaponData>();
		entry->weapon_id = family;
		// Ids count tiers from 1, so tier 2 of weapon_knife becomes weapon_knife_3, while
		// weapon_id stays the same across tiers.
		entry->my_id = family + "_" + std::to_string(tier + 1);
		entry->tier = tier;
		return entry;
	}
	std::string face(const CharacterData* who, const ItemParentData* offer) {
		return catalogue->get_icon_for_duplicate_shop_item(
				who, run().get_player_items(0), run().get_player_weapons(0), offer, 0).path();
	}
};

TEST_F(DuplicateIconTest, TheFirstMatchingRowGivesTheFace) {
	const auto curious = character("character_curious");
	const auto king = character("character_king");
	const auto renegade = character("character_renegade");
	const auto other = character("character_other");
	const auto held_item = item("item_held", Tier::COMMON);
	const auto new_item = item("item_new", Tier::COMMON);
	const auto new_legendary = item("item_new_legendary", Tier::LEGENDARY);
	run().add_item(held_item, 0);
	effects()["weapon_slot"] = 1;
	run().add_weapon(weapon("weapon_knife", 0), 0); // the only slot is taken
	const auto same_knife = weapon("weapon_knife", 0);      // would combine
	const auto better_knife = weapon("weapon_knife", 2);    // held family, would not combine
	const auto legendary_knife = weapon("weapon_knife", 3); // never combines
	const auto new_common_weapon = weapon("weapon_stick", 0);

	EXPECT_EQ(face(nullptr, new_item.get()), "");
	EXPECT_EQ(face(curious.get(), nullptr), "");
	EXPECT_EQ(face(curious.get(), new_item.get()), "ui/icon_curious_happy.png");
	EXPECT_EQ(face(curious.get(), held_item.get()), "ui/icon_curious_sad.png");
	EXPECT_EQ(face(curious.get(), better_knife.get()), "ui/icon_curious_sad.png");
	EXPECT_EQ(face(curious.get(), same_knife.get()), "");
	// For the king a legendary offer is happy even when its weapon family is held, and other new
	// offers are sad.
	EXPECT_EQ(face(king.get(), legendary_knife.get()), "ui/icon_king_happy.png");
	EXPECT_EQ(face(king.get(), new_legendary.get()), "ui/icon_king_happy.png");
	EXPECT_EQ(face(king.get(), new_item.get()), "ui/icon_king_sad.png");
	EXPECT_EQ(face(king.get(), new_common_weapon.get()), "ui/icon_king_sad.png");
	EXPECT_EQ(face(king.get(), same_knife.get()), "");
	EXPECT_EQ(face(king.get(), held_item.get()), "");
	// The renegade shows the character's own icon instead of one from the catalogue's icon list.
	EXPECT_EQ(face(renegade.get(), new_item.get()), "characters/character_renegade.png");
	EXPECT_EQ(face(renegade.get(), held_item.get()), "");
	EXPECT_EQ(face(renegade.get(), new_common_weapon.get()), "");
	EXPECT_EQ(face(other.get(), new_item.get()), "");

	// Added only now, because the checks above expect no face for a character without a row of its
	// own. The fairy reverses the king's taste: common is happy, legendary is sad.
	run().add_item(item("item_fairy", Tier::UNCOMMON), 0);
	EXPECT_EQ(face(other.get(), new_item.get()), "ui/icon_fairy_happy.png");
	EXPECT_EQ(face(other.get(), new_legendary.get()), "ui/icon_fairy_sad.png");
	EXPECT_EQ(face(other.get(), held_item.get()), "");
	EXPECT_EQ(face(other.get(), new_common_weapon.get()), ""); // the fairy cares for items only
	EXPECT_EQ(face(king.get(), new_item.get()), "ui/icon_king_sad.png"); // the king's row comes first
}

} // namespace
