/*
 * Pins down the tables a player's run record starts with and how far two records are independent
 * of each other. The counts and default values are written out here, so adding a key or changing a
 * default has to be matched in this code. Later tests change one record and look at another to see
 * what is shared, and the last one works on burning records alone.
 */
#include "game/singletons/player_run_data.h"

#include "game/effects/burning_data.h"
#include "game/singletons/run_catalogue.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using game::PlayerRunData;

class PlayerRunDataTest : public ::testing::Test {
protected:
	// Also drops a stat that another test added to the catalogue, which would change the counts.
	void SetUp() override { game::Services::reset_for_tests(); }
};

TEST_F(PlayerRunDataTest, FreshDictionaryHoldsEveryKeyAtItsDefault) {
	const PlayerRunData record;
	const engine::VariantMap& effects = record.effects;
	EXPECT_EQ(effects.size(), 168u + 54u);
	EXPECT_EQ(PlayerRunData::effect_key_names().size(), 168u);

	// Any whole number not listed here must start at 0.
	const std::map<std::string, long long> non_zero = {{"stat_max_hp", 10}, {"hp_cap", 99'999'999},
			{"speed_cap", 99'999'999}, {"crit_chance_cap", 99'999'999}, {"dodge_cap", 60}, {"weapon_slot", 6},
			{"harvesting_growth", 5}, {"hp_start_wave", 100}, {"hp_start_next_wave", 100}, {"max_ranged_weapons", 999},
			{"max_melee_weapons", 999}, {"can_attack_while_moving", 1}, {"max_weapon_tier", 99},
			{"can_burn_enemies", 1}, {"max_turret_count", 99'999'999}};
	int lists = 0;
	for (const auto& [key, value] : effects) {
		SCOPED_TRACE(key);
		if (key == "burn_chance") {
			const auto* burn = value.as<game::BurningData>();
			ASSERT_NE(burn, nullptr);
			EXPECT_EQ(burn->chance, 0.0);
			EXPECT_EQ(burn->damage + burn->duration + burn->spread, 0);
			EXPECT_EQ(burn->type, game::BurningType::ELEMENTAL);
		} else if (value.is_list()) {
			++lists;
			EXPECT_TRUE(value.as_list().empty());
		} else {
			ASSERT_TRUE(value.is_int());
			auto it = non_zero.find(key);
			EXPECT_EQ(value.as_int(), it == non_zero.end() ? 0 : it->second);
		}
	}
	// Of the 222 values, 76 are lists and one is the burning record, which leaves 145 whole
	// numbers.
	EXPECT_EQ(lists, 76);
	EXPECT_TRUE(effects.has("gain_stat_curse"));
	EXPECT_FALSE(effects.has("stat_curse"));
	// The effect keys come first, then the stats.
	EXPECT_EQ(effects.begin()->first, "gain_stat_max_hp");
	// Keys keep their order of insertion, so position 168, counted from 0, is the first stat after
	// the 168 effect keys.
	EXPECT_EQ(std::next(effects.begin(), 168)->first, "stat_max_hp");
}

TEST_F(PlayerRunDataTest, ZeroedStatTableKeepsOnlyTheDodgeCap) {
	// Passing true drops the usual starting values as well: stat_max_hp is 0 here instead of 10.
	const engine::VariantMap zeroed = PlayerRunData::init_stats(true);
	EXPECT_EQ(zeroed.size(), 54u);
	for (const auto& [key, value] : zeroed) {
		SCOPED_TRACE(key);
		EXPECT_EQ(value.as_int(), key == "dodge_cap" ? 60 : 0);
	}
}

TEST_F(PlayerRunDataTest, ContentPackStatsJoinTheTablesWhileInTheCatalogue) {
	game::services().catalogue().stats.push_back({"stat_curse", true, true, ""});
	EXPECT_EQ(PlayerRunData::init_stats().get("stat_curse"), engine::Variant(0));
	EXPECT_EQ(PlayerRunData::init_stats(true).get("stat_curse"), engine::Variant(0));
	const engine::VariantMap effects = PlayerRunData::init_effects();
	EXPECT_TRUE(effects.has("stat_curse"));
	// One stat more than the usual 54, added at the very end so that the existing order does not
	// move.
	EXPECT_EQ(effects.size(), 168u + 55u);
	EXPECT_EQ(std::prev(effects.end())->first, "stat_curse");
}

TEST_F(PlayerRunDataTest, DictionariesShareNoListNorBurningRecord) {
	PlayerRunData a;
	const PlayerRunData b;
	// A shared list would let one player's structures turn up in another player's record.
	a.effects["structures"].as_list().push_back(1);
	EXPECT_TRUE(b.effects.get("structures").as_list().empty());
	EXPECT_NE(a.effects.get("burn_chance").as_object(), b.effects.get("burn_chance").as_object());
}

TEST_F(PlayerRunDataTest, DuplicateCopiesListsAndTheBurningRecordButSharesEntries) {
	PlayerRunData source;
	auto weapon = std::make_shared<game::RunEntry>();
	weapon->my_id = "weapon_knife_1";
	source.weapons.push_back(weapon);
	source.gold = 42;
	source.effects["stats_end_of_wave"].as_list().push_back(engine::VariantList{"stat_armor", 1});

	PlayerRunData copy = source.duplicate();
	EXPECT_EQ(copy.gold, 42);
	copy.effects["stats_end_of_wave"].as_list().push_back(engine::VariantList{"stat_luck", 1});
	// The list of weapons is copied, so the source still has one, but the pointers in it lead to
	// the same entries.
	copy.weapons.push_back(std::make_shared<game::RunEntry>());
	EXPECT_EQ(source.effects.get("stats_end_of_wave").as_list().size(), 1u);
	EXPECT_EQ(source.weapons.size(), 1u);

	copy.weapons[0]->tier = 2; // entries are shared
	EXPECT_EQ(source.weapons[0]->tier, 2);

	auto* copy_burn = copy.effects.get("burn_chance").as<game::BurningData>();
	ASSERT_NE(copy_burn, nullptr);
	// Merging changes the burning record in place, so the copy needs its own or the source would
	// burn too.
	copy_burn->merge(game::BurningData(0.25, 3, 2));
	const auto* source_burn = source.effects.get("burn_chance").as<game::BurningData>();
	EXPECT_EQ(source_burn->chance, 0.0);
	EXPECT_EQ(source_burn->damage, 0);
}

// Chance and damage add up, while the duration is the longest one: 0.1 + 0.25 = 0.35, 2 + 4 = 6,
// and the longer of 3 and 5 is 5.
TEST(BurningData, MergeAndRemoveGiveBackWhatTheRemainingRecordsMake) {
	game::BurningData global;
	const game::BurningData a(0.1, 2, 3, 1);
	const game::BurningData b(0.25, 4, 5, 0);
	global.merge(a);
	global.merge(b);
	EXPECT_DOUBLE_EQ(global.chance, 0.35);
	EXPECT_EQ(global.damage, 6);
	EXPECT_EQ(global.duration, 5);
	global.remove(b);
	EXPECT_DOUBLE_EQ(global.chance, 0.1);
	// Subtracting would give 0 here. The longest duration among the records still merged is 3, so
	// the global record has to remember what went into it.
	EXPECT_EQ(global.duration, 3);
	global.remove(a);
	EXPECT_EQ(global.duration, 0);
	EXPECT_EQ(global.damage, 0);
	EXPECT_EQ(global.type, game::BurningType::ELEMENTAL);
}

} // namespace
