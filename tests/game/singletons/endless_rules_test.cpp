/*
 * Checks the rules for waves past the normal end of a run: the difficulty factor, elite waves,
 * additional elites and the endless button. The rules are static functions that read the run, and
 * for additional elites also the catalogue, so each test sets those fields first and then asks.
 */
#include "game/singletons/endless_rules.h"

#include "game/items/item_enums.h"
#include "game/singletons/run_catalogue.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace {

using game::EndlessRules;

class EndlessRulesTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		run().reset();
	}
	game::RunData& run() { return game::run_data(); }
};

TEST_F(EndlessRulesTest, FactorGrowsAfterWaveTwentyAndSteepensAfterThirtyFive) {
	const struct {
		int wave;
		double factor;
	} cases[] = {{1, 0.0}, {20, 0.0}, {21, 0.02}, {22, 0.06}, {25, 0.3}, {30, 1.1}, {35, 2.4}, {36, 2.992},
			{40, 6.3}, {45, 13.0}, {50, 23.25}};
	// With n = wave - 20, the expected values up to wave 35 equal n(n + 1) / 100: wave 25 gives 5
	// x 6 / 100 = 0.3. Past 35 they are also multiplied by 1 + (wave - 35) / 10: wave 40 gives 4.2
	// x 1.5 = 6.3.
	for (const auto& c : cases) {
		SCOPED_TRACE(c.wave);
		EXPECT_NEAR(EndlessRules::get_endless_factor(c.wave), c.factor, 1e-9);
	}
	run().current_wave = 25;
	EXPECT_NEAR(EndlessRules::get_endless_factor(run()), 0.3, 1e-9);
}

TEST_F(EndlessRulesTest, EliteWaveMatchesTheCurrentWaveAndOptionallyTheType) {
	const int elite = static_cast<int>(game::EliteType::ELITE);
	const int horde = static_cast<int>(game::EliteType::HORDE);
	// An entry holds the wave, the type and the elite's id. The stray string is there to show that
	// a malformed entry is passed over.
	run().elites_spawn = {engine::VariantList{11, horde, ""}, engine::VariantList{14.0, elite, "elite_a"}, "junk"};
	run().current_wave = 11;
	EXPECT_TRUE(EndlessRules::is_elite_wave(run())); // hordes count too
	EXPECT_TRUE(EndlessRules::is_elite_wave(run(), horde));
	EXPECT_FALSE(EndlessRules::is_elite_wave(run(), elite));
	run().current_wave = 14; // numbers read back from a save as reals still match
	EXPECT_TRUE(EndlessRules::is_elite_wave(run(), elite));
	run().current_wave = 12;
	EXPECT_FALSE(EndlessRules::is_elite_wave(run()));
}

TEST_F(EndlessRulesTest, LateEndlessWavesAddOneMoreEliteEveryTenWaves) {
	// Pairs each elite with its zone. "elite_other" lies outside zone 2 and must not be drawn.
	game::services().catalogue().elite_zone_ids = {{"elite_a", 2}, {"elite_b", 2}, {"elite_other", 0}};
	run().current_zone = 2;
	const struct {
		int wave;
		std::size_t extra;
	} cases[] = {{20, 0}, {21, 1}, {30, 1}, {31, 2}, {41, 3}};
	// Wave 20 adds nothing, 21 to 30 one, 31 to 40 two. Wave 41 asks for three while the zone has
	// two elites, so an id may come more than once.
	for (const auto& c : cases) {
		SCOPED_TRACE(c.wave);
		run().current_wave = c.wave;
		const auto extra = EndlessRules::get_additional_elites_endless(run());
		ASSERT_EQ(extra.size(), c.extra);
		for (const std::string& id : extra) {
			EXPECT_TRUE(id == "elite_a" || id == "elite_b") << id;
		}
	}
	run().current_zone = 5; // a zone without elites gives none, never an empty id
	// A wave that would add three elites, so the empty result can only come from the zone.
	run().current_wave = 41;
	engine::LogCapture log;
	EXPECT_TRUE(EndlessRules::get_additional_elites_endless(run()).empty());
	EXPECT_TRUE(log.contains("has no elites"));
}

TEST_F(EndlessRulesTest, EndlessButtonOnlyAtWaveNineteenOfANormalRun) {
	run().current_wave = 19;
	EXPECT_TRUE(EndlessRules::should_show_endless_button(run()));
	// Same wave, with the run already endless: both conditions must hold for the button to show.
	run().is_endless_run = true;
	EXPECT_FALSE(EndlessRules::should_show_endless_button(run()));
	run().is_endless_run = false;
	run().current_wave = 20;
	EXPECT_FALSE(EndlessRules::should_show_endless_button(run()));
}

} // namespace
