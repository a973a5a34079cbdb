/*
 * Checks the level-up offers and consumable drops of ItemService against a small catalogue built
 * in memory. SetUp fills the service's public lists, a zone and a fresh run; each test then
 * adjusts player effects, unlocks, the wave or the drop source before asking for offers or drops.
 * Results depend on two random generators, so tests seed both and often repeat a check over many
 * seeds. Pointer comparisons matter as much as values here, since they show whether the service
 * handed out a catalogue entry or a copy.
 */
#include "game/singletons/item_service.h"

#include "game/dlcs/dlc_data.h"
#include "game/effects/effect.h"
#include "game/items/consumable_data.h"
#include "game/items/upgrade_data.h"
#include "game/singletons/debug_flags.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/zones/zone_data.h"

#include "engine/core/random_number_generator.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace game;

// The tier is zero-based but the suffix of my_id counts from one: ("upgrade_2", 1, 3) gives my_id
// "upgrade_2_2". The upgrade_id stays the same across tiers, and the tests use it to recognise
// repeats.
std::shared_ptr<UpgradeData> make_upgrade(const std::string& id, int tier, long long value) {
	auto upgrade = std::make_shared<UpgradeData>();
	upgrade->upgrade_id = id;
	upgrade->my_id = id + "_" + std::to_string(tier + 1);
	upgrade->tier = tier;
	// Each upgrade owns its Effect, so a change to one value can't show up in another upgrade.
	auto effect = std::make_shared<Effect>();
	effect->key = "stat_max_hp";
	effect->value = value;
	upgrade->effects = {effect};
	return upgrade;
}

std::shared_ptr<ConsumableData> make_consumable(const std::string& id, int tier) {
	auto consumable = std::make_shared<ConsumableData>();
	consumable->my_id = id;
	consumable->tier = tier;
	// This path differs from the zone sprites on purpose: a test can tell from the icon alone
	// whether the zone's sprite was applied.
	consumable->icon = engine::TextureRef("items/consumables/" + id + ".png");
	return consumable;
}

// A pack that swaps every dropped consumable for its own.
class SwappingPack final : public DLCData {
public:
	std::shared_ptr<ConsumableData> replacement;
	// Ignores what was about to drop, null included, and returns the same object each time, which
	// lets a test see whether the service passes it on or copies it.
	std::shared_ptr<ConsumableData> update_consumable_to_get(std::shared_ptr<ConsumableData>) override {
		return replacement;
	}
};

// Five upgrades in each tier (values 1 to 5 for "upgrade_<n>"), the three
// consumables, and a zone with sprites of its own.
class ItemServiceUpgradesTest : public ::testing::Test {
protected:
	void SetUp() override {
		Services::reset_for_tests();
		// Taken after the reset, so the pointer refers to the service the test goes on to use.
		catalogue = &ItemService::get();
		for (int tier = 0; tier < 4; ++tier) {
			for (int n = 0; n < 5; ++n) {
				auto upgrade = make_upgrade("upgrade_" + std::to_string(n), tier, n + 1);
				catalogue->upgrades.push_back(upgrade);
				// Unlocking goes by upgrade_id, which the four tiers share, so five ids open all
				// twenty entries.
				catalogue->unlocked.upgrades.insert(upgrade->upgrade_id);
			}
		}
		catalogue->consumables = {make_consumable("consumable_fruit", 0), make_consumable("consumable_item_box", 1),
				make_consumable("consumable_legendary_item_box", 3)};
		for (const auto& consumable : catalogue->consumables) {
			catalogue->unlocked.consumables.insert(consumable->my_id);
		}
		// Kept out of the upgrades list: an offer equal to this pointer can't come from an
		// ordinary tier draw.
		catalogue->weapon_slot_upgrade_data = make_upgrade("upgrade_weapon_slot", 0, 1);
		auto zone = std::make_shared<ZoneData>();
		zone->my_id = 0;
		zone->fruit_sprite = engine::TextureRef("zones/0/fruit.png");
		zone->item_box_sprite = engine::TextureRef("zones/0/crate.png");
		zone->legendary_box_sprite = engine::TextureRef("zones/0/legendary_crate.png");
		zone_service().zones = {zone};
		run().reset();
		run().current_wave = 5;
	}

	// Seeds both generators, or a result could depend on the tests that ran before. The second
	// gets a different number, for example 104732 for seed 1, so the two don't start from the same
	// seed.
	static void seed(std::uint64_t value) {
		utils().rng().seed(value);
		engine::global_rng().seed(value * 104729 + 3);
	}

	RunData& run() { return run_data(); }
	// A reference into the run: writing through it changes what the service reads for player 0,
	// the player index passed to get_upgrades.
	engine::VariantMap& effects() { return run().get_player_effects(0); }

	ItemService* catalogue = nullptr;
};

// A slot is owed while weapon_slot_upgrades (1) exceeds weapon_slot (0). Four offers are asked for
// but one comes back, and levels 5 and 25 show that this goes before the milestone tiers.
TEST_F(ItemServiceUpgradesTest, APlayerOwedAWeaponSlotIsOfferedOnlyThatUpgrade) {
	effects()["weapon_slot_upgrades"] = 1;
	effects()["weapon_slot"] = 0;
	for (int level : {1, 5, 25}) {
		const auto offers = catalogue->get_upgrades(level, 4, {}, 0);
		ASSERT_EQ(offers.size(), 1u);
		EXPECT_EQ(offers[0], catalogue->weapon_slot_upgrade_data);
	}
	effects()["weapon_slot"] = 1;
	// With one slot taken of one granted nothing is owed, so the full four offers return.
	EXPECT_EQ(catalogue->get_upgrades(3, 4, {}, 0).size(), 4u);
}

TEST_F(ItemServiceUpgradesTest, MilestoneLevelsFixTheTier) {
	struct Case {
		int level;
		int tier;
	};
	// Tiers are zero-based. Levels 10, 15 and 20 share tier 2, and the checked levels from 25 up
	// stay at tier 3, the highest in the catalogue.
	for (const Case& c : std::vector<Case>{{5, 1}, {10, 2}, {15, 2}, {20, 2}, {25, 3}, {30, 3}, {45, 3}}) {
		SCOPED_TRACE("level " + std::to_string(c.level));
		for (std::uint64_t s = 0; s < 20; ++s) {
			seed(s);
			for (const auto& upgrade : catalogue->get_upgrades(c.level, 4, {}, 0)) {
				EXPECT_EQ(upgrade->tier, c.tier);
			}
		}
	}
	// Level 7 rolls its tier like a shop at wave 7.
	std::set<int> tiers;
	// Up to 800 offers (200 seeds of four) give tiers 0 and 1 ample chance to appear. Tier 3 must
	// be absent; tier 2 is left open.
	for (std::uint64_t s = 0; s < 200; ++s) {
		seed(s);
		for (const auto& upgrade : catalogue->get_upgrades(7, 4, {}, 0)) {
			tiers.insert(upgrade->tier);
		}
	}
	EXPECT_TRUE(tiers.contains(0));
	EXPECT_TRUE(tiers.contains(1));
	EXPECT_FALSE(tiers.contains(3));
}

TEST_F(ItemServiceUpgradesTest, OffersAvoidRepeatsWhileThePoolsAllow) {
	for (std::uint64_t s = 0; s < 30; ++s) {
		seed(s);
		// Level 5 fixes the tier to 1, a pool of five, so four different offers leave exactly one
		// upgrade out.
		const auto first = catalogue->get_upgrades(5, 4, {}, 0);
		ASSERT_EQ(first.size(), 4u);
		std::set<std::string> ids;
		for (const auto& upgrade : first) {
			EXPECT_TRUE(ids.insert(upgrade->upgrade_id).second);
		}
		// A reroll of a five-upgrade tier keeps the one left out and repeats
		// the rest only after the redraws are spent.
		const auto second = catalogue->get_upgrades(5, 4, first, 0);
		ASSERT_EQ(second.size(), 4u);
		// If the first offers were upgrades 0 to 3, the reroll must start with upgrade 4. The
		// other three can bring no further new id, which the set of size one confirms.
		EXPECT_FALSE(ids.contains(second[0]->upgrade_id));
		std::set<std::string> fresh;
		for (const auto& upgrade : second) {
			if (!ids.contains(upgrade->upgrade_id)) {
				fresh.insert(upgrade->upgrade_id);
			}
		}
		EXPECT_EQ(fresh.size(), 1u);
	}
	// One upgrade in the tier: four copies of it.
	catalogue->unlocked.upgrades = {"upgrade_0"};
	// The unlock set changed after offers had been drawn, so the pool is rebuilt before the next
	// draw.
	catalogue->init_unlocked_pool();
	const auto repeated = catalogue->get_upgrades(5, 4, {}, 0);
	ASSERT_EQ(repeated.size(), 4u);
	for (const auto& upgrade : repeated) {
		EXPECT_EQ(upgrade->upgrade_id, "upgrade_0");
	}
	// None in the tier: fewer offers, never an empty entry.
	catalogue->unlocked.upgrades.clear();
	catalogue->init_unlocked_pool();
	EXPECT_TRUE(catalogue->get_upgrades(5, 4, {}, 0).empty());
}

// With no modification the offers are the catalogue's own objects; with one they must be copies,
// or the scaling would build up in the catalogue from one offer to the next.
TEST_F(ItemServiceUpgradesTest, LevelUpgradeModificationsChangeCopiesOnly) {
	seed(1);
	for (const auto& upgrade : catalogue->get_upgrades(5, 4, {}, 0)) {
		EXPECT_NE(std::find(catalogue->upgrades.begin(), catalogue->upgrades.end(), upgrade), catalogue->upgrades.end());
	}
	struct Case {
		long long modification;
		std::vector<long long> values; // for upgrade_0 .. upgrade_4 (1 .. 5)
	};
	// The modification is a percentage and fractions are cut off: at 30, 3 becomes 3.9 and then 3;
	// at -50, 5 becomes 2.5 and then 2. At -80, 5 comes to exactly 1 and must not slip to 0
	// through rounding error.
	for (const Case& c : std::vector<Case>{{30, {1, 2, 3, 5, 6}}, {-50, {0, 1, 1, 2, 2}}, {-80, {0, 0, 0, 0, 1}}}) {
		SCOPED_TRACE("modification " + std::to_string(c.modification));
		effects()["level_upgrades_modifications"] = c.modification;
		for (std::uint64_t s = 0; s < 10; ++s) {
			seed(s);
			for (const auto& upgrade : catalogue->get_upgrades(5, 4, {}, 0)) {
				// Reads the index from the last character, which works while the ids end in a
				// single digit.
				const int n = upgrade->upgrade_id.back() - '0';
				EXPECT_EQ(upgrade->effects[0]->value, c.values[static_cast<std::size_t>(n)]);
				EXPECT_EQ(std::find(catalogue->upgrades.begin(), catalogue->upgrades.end(), upgrade),
						catalogue->upgrades.end());
			}
		}
	}
	// Catches a shallow copy: if a copied upgrade shared its Effect with the catalogue, these
	// values would have been scaled too.
	for (const auto& upgrade : catalogue->upgrades) {
		EXPECT_EQ(upgrade->effects[0]->value, upgrade->upgrade_id.back() - '0' + 1);
	}
}

TEST_F(ItemServiceUpgradesTest, BossesDropLegendaryCratesOnlyInNormalWaves) {
	ConsumableDropSource boss;
	boss.base_drop_chance = 1.0;
	boss.is_boss = true;
	struct Case {
		int wave;
		bool is_boss;
		std::string expected;
	};
	// Only a boss in wave 20 yields the legendary crate. The same boss in wave 25 and an ordinary
	// unit in wave 20 both drop the plain one.
	for (const Case& c : std::vector<Case>{{20, true, "consumable_legendary_item_box"},
				 {25, true, "consumable_item_box"}, {20, false, "consumable_item_box"}}) {
		SCOPED_TRACE("wave " + std::to_string(c.wave));
		run().current_wave = c.wave;
		boss.is_boss = c.is_boss;
		boss.base_drop_chance = 1.0;
		// In an endless wave the drop chance shrinks; keep the unit's drop certain.
		boss.always_drop_consumables = true;
		seed(4);
		// The second argument of 1.0 makes the drop a crate; with 0.0 the next test gets fruit
		// from a unit that always drops.
		const auto drop = catalogue->get_consumable_to_drop(boss, 1.0);
		ASSERT_TRUE(drop);
		EXPECT_EQ(drop->my_id, c.expected);
	}
}

// Each section leaves one cause for a drop and switches the earlier ones off, so a drop can be
// traced to the setting under test.
TEST_F(ItemServiceUpgradesTest, DropChancesFollowTheUnitAndThePlayers) {
	ConsumableDropSource unit;
	unit.base_drop_chance = 0.0;
	for (std::uint64_t s = 0; s < 50; ++s) {
		seed(s);
		EXPECT_EQ(catalogue->get_consumable_to_drop(unit, 0.0), nullptr);
	}
	unit.always_drop_consumables = true;
	for (std::uint64_t s = 0; s < 50; ++s) {
		seed(s);
		const auto drop = catalogue->get_consumable_to_drop(unit, 0.0);
		ASSERT_TRUE(drop);
		EXPECT_EQ(drop->my_id, "consumable_fruit");
	}
	unit.always_drop_consumables = false;
	effects()["enemy_fruit_drops"] = 100;
	seed(2);
	// The base chance is still 0, so the drop can only come from the enemy_fruit_drops effect.
	ASSERT_TRUE(catalogue->get_consumable_to_drop(unit, 1.0));
	effects()["enemy_fruit_drops"] = 0;

	// Crates forced by the debug switch.
	services().debug_flags().always_drop_crates = true;
	seed(3);
	// Both the base chance and the crate chance are 0 here; the switch alone has to produce the
	// crate.
	auto crate = catalogue->get_consumable_to_drop(unit, 0.0);
	ASSERT_TRUE(crate);
	EXPECT_EQ(crate->my_id, "consumable_item_box");
	// Left on, the switch would supply the drops that the luck check below expects from the
	// chance.
	services().debug_flags().always_drop_crates = false;

	// Half the base chance, doubled by luck: always.
	unit.base_drop_chance = 0.5;
	// 0.5 * (1 + 100 / 100) = 1.0, so not one of the fifty seeds may miss.
	effects()["stat_luck"] = 100;
	for (std::uint64_t s = 0; s < 50; ++s) {
		seed(s);
		EXPECT_TRUE(catalogue->get_consumable_to_drop(unit, 0.0));
	}
}

TEST_F(ItemServiceUpgradesTest, DroppedConsumablesAreFreshCopiesWithTheZoneSprite) {
	seed(1);
	const auto first = catalogue->get_consumable_for_tier(Tier::COMMON);
	const auto second = catalogue->get_consumable_for_tier(Tier::COMMON);
	ASSERT_TRUE(first && second);
	EXPECT_NE(first, second);
	EXPECT_NE(first, catalogue->consumables[0]);
	EXPECT_EQ(first->icon.path(), "zones/0/fruit.png");
	// Altering one drop must touch neither the other drop nor the catalogue entry behind both.
	first->icon = engine::TextureRef("elsewhere.png");
	EXPECT_EQ(second->icon.path(), "zones/0/fruit.png");
	EXPECT_EQ(catalogue->consumables[0]->icon.path(), "items/consumables/consumable_fruit.png");
	EXPECT_EQ(catalogue->get_consumable_for_tier(Tier::LEGENDARY)->icon.path(), "zones/0/legendary_crate.png");
	// The catalogue holds consumables of tiers 0, 1 and 3 only, so this tier has nothing to give
	// and the answer is null.
	EXPECT_EQ(catalogue->get_consumable_for_tier(Tier::RARE), nullptr);

	// An enabled pack's hook decides what drops.
	auto pack = std::make_shared<SwappingPack>();
	pack->my_id = "tidewrack";
	pack->replacement = make_consumable("consumable_pack_fruit", 0);
	// The lambda holds a shared_ptr, which keeps the pack alive as long as the service keeps this
	// source. Other ids get null.
	catalogue->dlc_data_source = [pack](std::string_view id) -> std::shared_ptr<DLCData> {
		return id == "tidewrack" ? pack : nullptr;
	};
	run().enabled_dlcs = {"tidewrack"};
	// The same tier gave null above, so the hook runs even when the catalogue has no candidate.
	const auto swapped = catalogue->get_consumable_for_tier(Tier::RARE);
	ASSERT_TRUE(swapped);
	EXPECT_EQ(swapped->my_id, "consumable_pack_fruit");
	// The pack's object is copied as well, so changes to a drop don't reach the pack.
	EXPECT_NE(swapped, pack->replacement);
}

} // namespace
