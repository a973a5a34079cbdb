#include "game/singletons/run_data.h"

#include "game/effects/effect.h"
#include "game/singletons/debug_flags.h"
#include "game/singletons/progress_store.h"
#include "game/singletons/run_catalogue.h"
#include "game/singletons/run_entry.h"
#include "game/singletons/services.h"
#include "game/singletons/temp_stats.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::RunData;
using game::RunEntry;

constexpr int DUMMY = RunData::DUMMY_PLAYER_INDEX;

std::shared_ptr<RunEntry> entry(std::string id, std::shared_ptr<game::Effect> effect = nullptr, int value = 0) {
	auto result = std::make_shared<RunEntry>();
	result->my_id = std::move(id);
	result->value = value;
	if (effect) {
		result->effects.push_back(std::move(effect));
	}
	return result;
}

std::shared_ptr<game::Effect> stat_effect(std::string key, long long value) {
	auto effect = std::make_shared<game::Effect>();
	effect->key = std::move(key);
	effect->value = value;
	return effect;
}

class RunDataTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		run().reset();
	}
	RunData& run() { return game::run_data(); }
};

TEST_F(RunDataTest, DummyPlayerAnswersEveryPerPlayerRead) {
	run().get_player_effects(0)["stat_armor"] = 7;
	run().players_data[0].gold = 99;
	run().players_data[0].items.push_back(entry("item_a"));

	EXPECT_EQ(run().get_player_level(DUMMY), 0);
	EXPECT_EQ(run().get_player_gold(DUMMY), 0);
	EXPECT_TRUE(run().get_player_weapons(DUMMY).empty());
	EXPECT_TRUE(run().get_player_items(DUMMY).empty());
	EXPECT_EQ(run().get_player_item("item_a", DUMMY), nullptr);
	EXPECT_TRUE(run().get_player_sets(DUMMY).empty());
	EXPECT_EQ(run().get_player_effect("stat_armor", DUMMY).as_int(), 0);
	EXPECT_EQ(run().get_player_effect("stat_max_hp", DUMMY).as_int(), 10);
	EXPECT_FALSE(run().get_player_effect_bool("stat_armor", DUMMY));
	EXPECT_EQ(run().get_player_effects(DUMMY).size(), run().get_player_effects(0).size());
	EXPECT_EQ(run().get_player_max_health(DUMMY), 10);
	EXPECT_DOUBLE_EQ(run().get_stat("stat_armor", DUMMY), 0.0);
}

TEST_F(RunDataTest, IndexBeyondThePlayerCountIsLoggedAndAnsweredSafely) {
	engine::LogCapture log;
	EXPECT_EQ(run().get_player_gold(3), 0);
	EXPECT_TRUE(log.contains("no player 3"));
}

TEST_F(RunDataTest, PlayerCountGrowsWithFreshRecordsAndShrinksFromTheEnd) {
	run().players_data[0].gold = 77;
	run().set_player_count(3);
	ASSERT_EQ(run().get_player_count(), 3);
	EXPECT_EQ(run().get_player_gold(0), 77);
	EXPECT_EQ(run().get_player_gold(1), 30);
	EXPECT_EQ(run().get_player_gold(2), 30);
	run().players_data[1].gold = 5;
	run().set_player_count(2);
	ASSERT_EQ(run().get_player_count(), 2);
	EXPECT_EQ(run().get_player_gold(1), 5);
	run().set_player_count(2, true);
	EXPECT_EQ(run().get_player_gold(0), 30);
}

TEST_F(RunDataTest, RandomizedEquipmentStaysInItsRanges) {
	game::services().debug_flags().randomize_equipment = true;
	run().set_player_count(4, true);
	for (int i = 0; i < 4; ++i) {
		EXPECT_GE(run().get_player_gold(i), 10);
		EXPECT_LE(run().get_player_gold(i), 500);
		EXPECT_GE(run().get_player_level(i), 10);
		EXPECT_LE(run().get_player_level(i), 26);
	}
}

TEST_F(RunDataTest, MaxHealthIsTheFullStatWithinOneAndTheCap) {
	struct Case {
		long long max_hp;
		long long hp_cap;
		int expected;
	};
	for (const Case& c : {Case{10, 99'999'999, 10}, Case{-5, 99'999'999, 1}, Case{50, 20, 20}, Case{50, 0, 1},
				 Case{50, -3, 1}}) {
		SCOPED_TRACE(std::to_string(c.max_hp) + " cap " + std::to_string(c.hp_cap));
		run().get_player_effects(0)["stat_max_hp"] = c.max_hp;
		run().get_player_effects(0)["hp_cap"] = c.hp_cap;
		EXPECT_EQ(run().get_player_max_health(0), c.expected);
	}
	run().get_player_effects(0)["hp_cap"] = 99'999'999;
	run().get_player_effects(0)["stat_max_hp"] = 20;
	game::services().temp_stats().add_stat("stat_max_hp", 5, 0);
	run().get_player_effects(0)["gain_stat_max_hp"] = 50; // 20 × 1.5 + 5 × 1.5
	EXPECT_EQ(run().get_player_max_health(0), 37);
}

TEST_F(RunDataTest, CurrentHealthOutsideAWaveIsTheMaximum) {
	run().players_data[0].current_health = 3;
	EXPECT_EQ(run().get_player_current_health(0), 10);
	EXPECT_EQ(run().get_player_missing_health(0), 0);
	run().on_wave_start();
	EXPECT_EQ(run().get_player_current_health(0), 3);
	EXPECT_EQ(run().get_player_missing_health(0), 7);
}

TEST_F(RunDataTest, ReadsHandOutCopiesButTheDictionaryItself) {
	run().players_data[0].items.push_back(entry("item_a"));
	auto items = run().get_player_items(0);
	items.clear();
	EXPECT_EQ(run().get_player_items(0).size(), 1u);
	run().get_player_effects(0)["stat_luck"] = 4;
	EXPECT_EQ(run().players_data[0].effects.get("stat_luck").as_int(), 4);
}

TEST_F(RunDataTest, SumsAndConcatenationsRunOverAllPlayers) {
	run().set_player_count(3);
	run().get_player_effects(0)["stat_luck"] = 4;
	run().get_player_effects(2)["stat_luck"] = -1;
	run().get_player_effects(0)["structures"].as_list().push_back("a");
	run().get_player_effects(2)["structures"].as_list().push_back("c");
	EXPECT_EQ(run().sum_all_player_effects("stat_luck"), 3);
	EXPECT_EQ(run().concat_all_player_effects("structures"), (engine::VariantList{"a", "c"}));
}

TEST_F(RunDataTest, UnlockRemovesOnlyTheFirstOfferWithTheId) {
	auto first = entry("item_a");
	run().lock_player_shop_item(first, 3, 0);
	run().lock_player_shop_item(entry("item_a"), 5, 0);
	run().lock_player_shop_item(entry("item_b"), 5, 0);
	run().unlock_player_shop_item(*entry("item_a"), 0);
	const auto locked = run().get_player_locked_shop_items(0);
	ASSERT_EQ(locked.size(), 2u);
	EXPECT_EQ(locked[0].wave_value, 5);
	EXPECT_EQ(locked[1].entry->my_id, "item_b");
}

TEST_F(RunDataTest, RestartKeepsZoneDifficultyModesAndPacksWithFreshRecords) {
	game::services().catalogue().difficulties.push_back(entry("difficulty_3", stat_effect("enemy_health", 12), 3));
	run().set_player_count(2);
	run().current_zone = 2;
	run().current_difficulty = 3;
	run().is_coop_run = true;
	run().is_endless_run = true;
	run().enabled_dlcs = {"tidewrack"};
	run().retries = 4;
	run().current_wave = 9;
	for (int i = 0; i < 2; ++i) {
		run().add_character(entry("character_" + std::to_string(i), stat_effect("stat_armor", i + 1)), i);
		run().add_weapon(entry("weapon_" + std::to_string(i), stat_effect("stat_range", 10)), i, true);
		run().players_data[static_cast<std::size_t>(i)].gold = 500;
	}
	run().get_player_effects(1)["stat_luck"] = 40; // bought during the run

	run().reset(true);

	EXPECT_EQ(run().current_zone, 2);
	EXPECT_EQ(run().current_difficulty, 3);
	EXPECT_TRUE(run().is_coop_run);
	EXPECT_TRUE(run().is_endless_run);
	EXPECT_EQ(run().enabled_dlcs, std::vector<std::string>{"tidewrack"});
	EXPECT_EQ(run().retries, 0);
	EXPECT_EQ(run().current_wave, 1);
	ASSERT_EQ(run().get_player_count(), 2);
	for (int i = 0; i < 2; ++i) {
		SCOPED_TRACE(i);
		EXPECT_EQ(run().get_player_character(i)->my_id, "character_" + std::to_string(i));
		EXPECT_EQ(run().get_player_selected_weapon(i)->my_id, "weapon_" + std::to_string(i));
		EXPECT_EQ(run().get_player_weapons(i).size(), 1u);
		EXPECT_EQ(run().get_player_items(i).size(), 1u);
		EXPECT_EQ(run().get_player_gold(i), 30);
		EXPECT_EQ(run().get_player_effect("stat_armor", i).as_int(), i + 1);
		EXPECT_EQ(run().get_player_effect("stat_range", i).as_int(), 10);
		EXPECT_EQ(run().get_player_effect("stat_luck", i).as_int(), 0);
	}
	EXPECT_EQ(run().get_player_effect("enemy_health", 0).as_int(), 12);
	EXPECT_EQ(run().get_player_effect("enemy_health", 1).as_int(), 0);
}

TEST_F(RunDataTest, NewRunIsOneSoloPlayerWithCountersCleared) {
	run().set_player_count(3);
	run().is_coop_run = true;
	run().current_difficulty = 4;
	run().enabled_dlcs = {"tidewrack"};
	run().difficulty_unlocked = 2;
	run().lock_player_shop_item(entry("item_a"), 1, 1);
	game::services().progress_store().settings().enemy_scaling.health = 1.5;
	run().reset();
	EXPECT_EQ(run().get_player_count(), 1);
	EXPECT_FALSE(run().is_coop_run);
	EXPECT_EQ(run().current_difficulty, 0);
	EXPECT_TRUE(run().enabled_dlcs.empty());
	EXPECT_EQ(run().difficulty_unlocked, -1);
	EXPECT_TRUE(run().get_player_locked_shop_items(1).empty());
	EXPECT_DOUBLE_EQ(run().current_run_accessibility_settings.health, 1.5);
	EXPECT_EQ(game::services().temp_stats().player_stats[3].size(), 54u);
}

TEST_F(RunDataTest, WaveEndAddsTheLargestStepCountAndClearsTheWave) {
	run().on_wave_start();
	EXPECT_TRUE(run().wave_in_progress);
	EXPECT_FALSE(run().start_wave_state.empty());
	run().steps_taken_this_wave = {12.7, 40.9, 3.0, 0.0};
	run().current_living_enemies = 8;
	run().on_wave_end();
	EXPECT_EQ(game::services().progress_store().get_lifetime_stat("steps_taken"), 40);
	EXPECT_FALSE(run().wave_in_progress);
	EXPECT_EQ(run().current_living_enemies, 0);
	EXPECT_TRUE(run().start_wave_state.empty());
}

TEST_F(RunDataTest, BackgroundFollowsTheSettingOrTheZone) {
	game::RunCatalogue& catalogue = game::services().catalogue();
	catalogue.backgrounds = {entry("bg_1"), entry("bg_2"), entry("bg_3")};
	game::RunSettings& settings = game::services().progress_store().settings();

	settings.background = 2;
	run().reset_background();
	EXPECT_EQ(run().get_background()->my_id, "bg_2");

	catalogue.zone_backgrounds[0] = {entry("zone_bg")};
	for (int automatic : {0, 4}) {
		settings.background = automatic;
		run().reset_background();
		EXPECT_EQ(run().get_background()->my_id, "zone_bg");
	}
	catalogue.zone_backgrounds[0].clear(); // no defaults: any known background
	run().reset_background();
	EXPECT_EQ(run().get_background()->my_id.rfind("bg_", 0), 0u);
}

TEST_F(RunDataTest, StatsUpdatedOnceForEachChangedPlayer) {
	run().set_player_count(2);
	std::vector<int> updated;
	run().stats_updated.connect([&](int player) { updated.push_back(player); });
	run().add_stat("stat_armor", 3, 0);
	run().emit_stats_updated();
	run().emit_stats_updated();
	EXPECT_EQ(updated, std::vector<int>{0});
	EXPECT_EQ(run().get_player_effect("stat_armor", 0).as_int(), 3);
	run().get_player_effects(1)["gain_stat_armor"] = 50;
	run().add_stat("STAT_ARMOR", 20, 1);
	EXPECT_DOUBLE_EQ(run().get_stat("stat_armor", 1), 30.0);
	EXPECT_DOUBLE_EQ(run().get_stat_gain("stat_luck", 1), 1.0);
}

TEST_F(RunDataTest, GoldNeverFallsBelowZeroThroughRemoval) {
	std::vector<int> seen;
	run().gold_changed.connect([&](int gold, int) { seen.push_back(gold); });
	run().add_gold(10, 0);
	run().remove_gold(100, 0);
	run().add_gold(0, 0);
	EXPECT_EQ(seen, (std::vector<int>{40, 0}));
}

} // namespace
