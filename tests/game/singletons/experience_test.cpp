/*
 * Checks experience, gold, bonus gold and health used as currency on the run data. The tests write
 * effects straight into a player's effect map, call the run's own methods, and compare both the
 * stored values and the signals sent. The fixture's signal handlers feed counters that belong to
 * one set-up, and the table tests call SetUp again for each case so that nothing carries over.
 */
#include "game/singletons/run_data.h"

#include "game/effects/effect.h"
#include "game/effects/items/effect_with_sub_effects.h"
#include "game/singletons/services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace game;

class ExperienceTest : public ::testing::Test {
protected:
	void SetUp() override {
		levels = 0;
		xp_signals.clear();
		Services::reset_for_tests();
		run().reset();
		// Connected after the reset, so that the handlers sit on the run data the test will use.
		run().levelled_up.connect([this](int) { ++levels; });
		run().xp_added.connect([this](double xp, double needed, int) { xp_signals.emplace_back(xp, needed); });
	}
	RunData& run() { return run_data(); }
	engine::VariantMap& effects(int player = 0) { return run().get_player_effects(player); }

	int levels = 0;
	std::vector<std::pair<double, double>> xp_signals;
};

TEST_F(ExperienceTest, EachLevelNeedsTheSquareOfTheLevelPlusFour) {
	// The static function gives (level + 3) squared for the level it is passed, while the player's
	// version asks for the level after the current one: level 0 needs 16, the value for level 1.
	EXPECT_DOUBLE_EQ(RunData::get_xp_needed(0), 9.0);
	const std::vector<double> needed = {16, 25, 36, 49, 64, 81, 100, 121, 144, 169};
	for (int level = 0; level < static_cast<int>(needed.size()); ++level) {
		SCOPED_TRACE(level);
		run().players_data[0].current_level = level;
		EXPECT_DOUBLE_EQ(run().get_next_level_xp_needed(0), needed[static_cast<std::size_t>(level)]);
	}
	run().players_data[0].current_level = 0;
	// Read as a percentage on top of the base: 16 x 1.5 = 24.
	effects()["next_level_xp_needed"] = 50;
	EXPECT_DOUBLE_EQ(run().get_next_level_xp_needed(0), 24.0);
}

TEST_F(ExperienceTest, OneGainCanGiveSeveralLevels) {
	// 41 is exactly 16 + 25, the price of the first two levels, so no experience is left over.
	run().add_xp(41, 0);
	EXPECT_EQ(run().get_player_level(0), 2);
	EXPECT_DOUBLE_EQ(run().get_player_xp(0), 0.0);
	EXPECT_EQ(levels, 2);
	using Pair = std::pair<double, double>;
	// The gain is announced first, with the full 41. Each level then sends the remainder together
	// with the requirement just paid, not the next one: 41 - 16 = 25 is sent with 16.
	EXPECT_EQ(xp_signals, (std::vector<Pair>{{41, 16}, {25, 16}, {0, 25}}));
}

TEST_F(ExperienceTest, ExperienceGainScalesPickUpsButNeverTakesExperienceAway) {
	struct Case {
		int xp_gain;
		int value;
		double expected;
	};
	// The gains stay below the 16 needed for a level, so the stored experience equals the scaled
	// gain: 10 x 1.5 = 15. A gain effect of -300 stops at 0 instead of giving -20.
	for (const Case& c : std::vector<Case>{{0, 10, 10}, {50, 10, 15}, {-100, 10, 0}, {-300, 10, 0}, {0, 0, 0}, {0, -5, 0}}) {
		SCOPED_TRACE(std::to_string(c.xp_gain) + " " + std::to_string(c.value));
		SetUp();
		effects()["xp_gain"] = c.xp_gain;
		run().add_xp(c.value, 0);
		EXPECT_DOUBLE_EQ(run().get_player_xp(0), c.expected);
		EXPECT_EQ(levels, 0);
		// A pick-up worth nothing, or less than nothing, is dropped before any signal is sent.
		if (c.value <= 0) {
			EXPECT_TRUE(xp_signals.empty());
		}
	}
}

TEST_F(ExperienceTest, ANothingRequirementEndsTheLevelLoop) {
	effects()["next_level_xp_needed"] = -100; // every level needs 0
	// With a requirement of 0 the remaining experience would always suffice and the loop would not
	// end. One call therefore gives one level, however much is added.
	run().add_xp(5, 0);
	EXPECT_EQ(run().get_player_level(0), 1);
	EXPECT_EQ(levels, 1);
	run().add_xp(1, 0);
	EXPECT_EQ(run().get_player_level(0), 2);
}

TEST_F(ExperienceTest, GoldSignalsAndFloor) {
	std::vector<std::pair<int, int>> changes;
	// Written directly, so the starting gold causes no signal.
	run().players_data[0].gold = 0;
	run().gold_changed.connect([&](int gold, int player) { changes.emplace_back(gold, player); });
	run().add_gold(0, 0);
	EXPECT_TRUE(changes.empty());
	run().add_gold(10, 0);
	run().add_gold(-15, 0); // the wave's loss: no floor
	EXPECT_EQ(run().get_player_gold(0), -5);
	run().add_gold(8, 0);
	// Gold is -5 + 8 = 3 here; removing 100 stops at 0, unlike a negative add_gold. The four real
	// changes send 10, -5, 3 and 0.
	run().remove_gold(100, 0);
	EXPECT_EQ(run().get_player_gold(0), 0);
	EXPECT_EQ(changes.back(), (std::pair<int, int>{0, 0}));
	EXPECT_EQ(changes.size(), 4u);
}

TEST_F(ExperienceTest, DoubleGoldChanceDoublesAndIsTracked) {
	effects()["chance_double_gold"] = 100;
	// The return value is the multiplier, not the gold; the tracked amount is the extra gold
	// gained, 3 for a pick-up of 3.
	EXPECT_EQ(run().apply_common_gold_pickup_effects(3, 0), 2);
	EXPECT_EQ(run().tracked_item_effects[0].get("item_metal_detector").as_int(), 3);
	effects()["chance_double_gold"] = 0;
	EXPECT_EQ(run().apply_common_gold_pickup_effects(3, 0), 1);
}

// Builds an effect that turns every per_conversion bonus gold into stat_value armor.
std::shared_ptr<EffectWithSubEffects> conversion(int per_conversion, int stat_value) {
	auto effect = std::make_shared<EffectWithSubEffects>();
	effect->key = "convert_bonus_gold";
	effect->value = per_conversion;
	auto armor = std::make_shared<Effect>();
	armor->key = "stat_armor";
	armor->value = stat_value;
	effect->sub_effects = {armor};
	return effect;
}

TEST_F(ExperienceTest, BonusGoldConvertsEachPlayersShareOfTheRunningTotal) {
	struct Step {
		int added;
		long long armor_p0; // stats converted so far by the player with the effect
		int pool;
	};
	struct Case {
		const char* name;
		int players;
		std::vector<Step> steps;
	};
	const std::vector<Case> cases = {
			{"alone", 1, {{25, 2, 0}, {7, 3, 0}}},
			{"shared with a second player", 2, {{25, 1, 0}, {10, 1, 0}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		SetUp();
		run().set_player_count(c.players, true);
		const auto effect = conversion(10, 1);
		// Must be applied before bonus gold is added; without a conversion effect the gold would
		// stay in the pool.
		effect->apply(0);
		std::vector<std::tuple<int, int, int>> converted;
		run().bonus_gold_converted.connect([&](int total, int per, int stats) { converted.emplace_back(total, per, stats); });
		int total = 0;
		for (const Step& step : c.steps) {
			total += step.added;
			run().add_bonus_gold(step.added);
			EXPECT_EQ(effects()["stat_armor"].as_int(), step.armor_p0);
			EXPECT_EQ(run().bonus_gold, step.pool);
			EXPECT_EQ(run().total_bonus_gold, total);
			EXPECT_EQ(converted.back(), (std::tuple<int, int, int>{total, 10, 1}));
		}
		EXPECT_EQ(converted.size(), c.steps.size());
		EXPECT_EQ(run().tracked_item_effects[0].get("character_builder").as_int(), c.steps.back().armor_p0);
	}
}

TEST_F(ExperienceTest, BonusGoldWithoutConversionsFillsThePool) {
	std::vector<std::tuple<int, int, int>> converted;
	std::vector<int> pools;
	run().bonus_gold_converted.connect([&](int total, int per, int stats) { converted.emplace_back(total, per, stats); });
	run().bonus_gold_changed.connect([&](int pool) { pools.push_back(pool); });
	run().add_bonus_gold(25);
	// The signal is sent even when nothing converts, with 0 for both conversion numbers.
	EXPECT_EQ(converted, (std::vector<std::tuple<int, int, int>>{{25, 0, 0}}));
	EXPECT_EQ(pools, (std::vector<int>{25}));
	// Taking more than the pool holds empties it, and setting a negative amount gives 0 as well.
	run().remove_bonus_gold(30);
	EXPECT_EQ(run().bonus_gold, 0);
	run().set_bonus_gold(-4);
	EXPECT_EQ(pools.back(), 0);
}

TEST_F(ExperienceTest, MaximumHealthAsCurrencyPaysWhatItShows) {
	effects()["hp_shop"] = 1;
	effects()["stat_max_hp"] = 20;
	effects()["gain_stat_max_hp"] = 50;
	// The currency is maximum health after its gain: 20 x 1.5 = 30.
	EXPECT_EQ(run().get_player_currency(0), 30);
	int updates = 0;
	run().stats_updated.connect([&](int) { ++updates; });
	// Maximum health stays whole, so a price the gain cannot split exactly
	// costs the least whole amount that covers it.
	struct Payment {
		int price;
		int currency_after;
		std::int64_t max_hp_after;
	};
	// The payments build on each other. 9 / 1.5 = 6 leaves 14 health, shown as 21. 10 / 1.5 rounds
	// up to 7 and leaves 7, where 10.5 is shown as 10. 4 / 1.5 rounds up to 3 and leaves 4, shown
	// as 6.
	for (const Payment& p : {Payment{9, 21, 14}, Payment{10, 10, 7}, Payment{4, 6, 4}}) {
		SCOPED_TRACE(p.price);
		run().remove_currency(p.price, 0);
		EXPECT_EQ(run().get_player_currency(0), p.currency_after);
		ASSERT_TRUE(effects()["stat_max_hp"].is_int());
		EXPECT_EQ(effects()["stat_max_hp"].as_int(), p.max_hp_after);
	}
	run().emit_stats_updated();
	EXPECT_EQ(updates, 1); // paying marked the player's stats changed

	// With the effect off, the same two calls work on gold again: 12 - 5 = 7.
	effects()["hp_shop"] = 0;
	run().players_data[0].gold = 12;
	run().remove_currency(5, 0);
	EXPECT_EQ(run().get_player_currency(0), 7);
}

} // namespace
