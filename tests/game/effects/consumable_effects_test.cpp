/*
 * Drives consumable healing and harm through `apply` and `unapply` and checks what they emit on
 * the run data's signals. The fixture connects a handler to each signal and stores the arguments
 * as a row of ints, so a test can compare whole calls at once. Both effects read the player's
 * `consumable_heal` bonus when they are applied, which is why the tests change it between calls.
 */
#include "game/effects/consumable_damage_effect.h"
#include "game/effects/consumable_healing_effect.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Heard {
	std::vector<std::vector<int>> healing, over_time, damage;
};

class ConsumableEffectTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		run().reset();
		run().healing_effect.connect([this](int value, int player, std::string) { heard.healing.push_back({value, player}); });
		run().heal_over_time_effect.connect(
				[this](int total, int duration, int player) { heard.over_time.push_back({total, duration, player}); });
		run().damage_effect.connect([this](int value, int player, bool armor, bool dodgeable) {
			heard.damage.push_back({value, player, armor, dodgeable});
		});
	}
	game::RunData& run() { return game::run_data(); }
	Heard heard;
};

TEST_F(ConsumableEffectTest, HealingAddsTheBonusAtOnceOrOverTime) {
	game::ConsumableHealingEffect fruit;
	fruit.value = 3;
	// 3 - 5 = -2: with nothing left to heal, no signal goes out at all, rather than one with a
	// negative amount.
	run().get_player_effects(0)["consumable_heal"] = -5;
	fruit.apply(0);
	EXPECT_TRUE(heard.healing.empty());
	run().get_player_effects(0)["consumable_heal"] = 2;
	fruit.apply(0);
	EXPECT_EQ(heard.healing, (std::vector<std::vector<int>>{{5, 0}}));
	// The total is still 3 + 2 = 5, now with the duration 2 beside it. The immediate signal must
	// stay silent, so `healing` keeps its one earlier row.
	run().get_player_effects(0)["consumable_heal_over_time"] = 2;
	fruit.apply(0);
	EXPECT_EQ(heard.over_time, (std::vector<std::vector<int>>{{5, 2, 0}}));
	EXPECT_EQ(heard.healing.size(), 1u);
}

TEST_F(ConsumableEffectTest, HarmHurtsMoreWithTheHealingBonusAndNeverThroughArmour) {
	game::ConsumableDamageEffect poison;
	poison.apply(0); // 0 damage: nothing
	EXPECT_TRUE(heard.damage.empty());
	poison.value = 2;
	run().get_player_effects(0)["consumable_heal"] = 3;
	poison.apply(0);
	// 2 + 3 = 5 for player 0; the two trailing zeros are the armor and dodgeable flags, stored as
	// ints.
	EXPECT_EQ(heard.damage, (std::vector<std::vector<int>>{{5, 0, 0, 0}}));

	const engine::VariantMap before = run().get_player_effects(0);
	poison.unapply(0); // consumables are never taken back
	game::ConsumableHealingEffect fruit;
	fruit.value = 3;
	fruit.unapply(0);
	EXPECT_EQ(run().get_player_effects(0), before);
	EXPECT_EQ(heard.damage.size(), 1u);
	EXPECT_TRUE(heard.healing.empty());
}

} // namespace
