/*
 * Checks how a run keeps its state for each player, carries or clears it across resets, caches
 * values for a wave and draws the elite and boss schedules. The base fixture swaps in a plain
 * catalogue, and tests fill its lists with just the entries a rule needs. They mostly write to the
 * run's public fields, call one operation and read the outcome back through the getters. A plain
 * reset starts a new solo run, while reset(true) restarts the current one with its choices. The
 * schedule tests build on the same fixture, adding elites and bosses tied to zones.
 */
#include "game/singletons/run_data.h"

#include "game/effects/effect.h"
#include "game/items/item_enums.h"
#include "game/singletons/debug_flags.h"
#include "game/singletons/progress_store.h"
#include "game/singletons/run_catalogue.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"
#include "game/singletons/temp_stats.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using game::RunData;
using game::RunEntry;

constexpr int DUMMY = RunData::DUMMY_PLAYER_INDEX;

// Without an effect the list stays empty; no null pointer is ever pushed into it.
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

// A weapon copy with the two per-wave counters.
class CountingWeapon final : public RunEntry {
	ENGINE_OBJECT(CountingWeapon, RunEntry)
public:
	int dmg_dealt_last_wave = 0;
	int tracked_value_added_this_wave = 0;
	void reset_dmg_dealt_last_wave() override { dmg_dealt_last_wave = 0; }
	void reset_tracked_value_added_this_wave() override { tracked_value_added_this_wave = 0; }
	// Has to build a CountingWeapon, because a test casts what add_weapon returns back to this
	// type without a check. The counters are left at zero, and the effect objects are shared with
	// the original, as only the pointers are copied.
	std::shared_ptr<RunEntry> duplicate() const override {
		auto copy = std::make_shared<CountingWeapon>();
		copy->my_id = my_id;
		copy->effects = effects;
		return copy;
	}
};

engine::VariantList list(std::initializer_list<engine::Variant> values) { return engine::VariantList(values); }

class RunDataTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		// The rules read the plain lists of the stand-in catalogue that the tests fill.
		game::services().set_catalogue(std::make_unique<game::RunCatalogue>());
		// Follows the catalogue swap because the reset builds the run from the catalogue, the
		// tracked tables among other things.
		run().reset();
	}
	RunData& run() { return game::run_data(); }
};

TEST_F(RunDataTest, DummyPlayerAnswersEveryPerPlayerRead) {
	// Player 0 gets values that differ from the defaults, so a dummy read that fell through to a
	// real player would show.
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
	// Equal sizes mean that the dummy answers with a full dictionary of defaults, not an empty
	// one; that is where the maximum health of 10 comes from.
	EXPECT_EQ(run().get_player_effects(DUMMY).size(), run().get_player_effects(0).size());
	EXPECT_EQ(run().get_player_max_health(DUMMY), 10);
	EXPECT_DOUBLE_EQ(run().get_stat("stat_armor", DUMMY), 0.0);
}

TEST_F(RunDataTest, IndexBeyondThePlayerCountIsLoggedAndAnsweredSafely) {
	// The capture has to exist before the read, since the message is written during it.
	engine::LogCapture log;
	EXPECT_EQ(run().get_player_gold(3), 0);
	EXPECT_TRUE(log.contains("no player 3"));
}

TEST_F(RunDataTest, PlayerCountGrowsWithFreshRecordsAndShrinksFromTheEnd) {
	run().players_data[0].gold = 77;
	// Growing appends records with the starting gold of 30 and leaves player 0 alone.
	run().set_player_count(3);
	ASSERT_EQ(run().get_player_count(), 3);
	EXPECT_EQ(run().get_player_gold(0), 77);
	EXPECT_EQ(run().get_player_gold(1), 30);
	EXPECT_EQ(run().get_player_gold(2), 30);
	run().players_data[1].gold = 5;
	// Only the last record is dropped, so player 1 keeps the 5 gold just given.
	run().set_player_count(2);
	ASSERT_EQ(run().get_player_count(), 2);
	EXPECT_EQ(run().get_player_gold(1), 5);
	// The count does not change here. The second argument alone forces new records, which takes
	// player 0 from 77 back to 30.
	run().set_player_count(2, true);
	EXPECT_EQ(run().get_player_gold(0), 30);
}

TEST_F(RunDataTest, RandomizedEquipmentStaysInItsRanges) {
	game::services().debug_flags().randomize_equipment = true;
	// Existing records are rebuilt too, as player 0's was made before the flag was set and would
	// otherwise keep its ordinary values.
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
	// The cap is applied first and the floor of 1 last, so the floor wins: 50 with a cap of 0 or
	// -3 still gives 1, and 50 with a cap of 20 gives 20.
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
	// Permanent and temporary parts are both scaled by the gain and come to 37.5; the fraction is
	// dropped, not rounded up.
	EXPECT_EQ(run().get_player_max_health(0), 37);
}

TEST_F(RunDataTest, CurrentHealthOutsideAWaveIsTheMaximum) {
	// The stored health only counts during a wave. Until then the getter reports the full 10 and
	// nothing is missing.
	run().players_data[0].current_health = 3;
	EXPECT_EQ(run().get_player_current_health(0), 10);
	EXPECT_EQ(run().get_player_missing_health(0), 0);
	// Starting the wave does not refill the stored value, so the same 3 now shows through and 10 -
	// 3 = 7 is missing.
	run().on_wave_start();
	EXPECT_EQ(run().get_player_current_health(0), 3);
	EXPECT_EQ(run().get_player_missing_health(0), 7);
}

TEST_F(RunDataTest, ReadsHandOutCopiesButTheDictionaryItself) {
	run().players_data[0].items.push_back(entry("item_a"));
	auto items = run().get_player_items(0);
	items.clear();
	EXPECT_EQ(run().get_player_items(0).size(), 1u);
	// The getter returns a reference to the record's own dictionary, so a write through it changes
	// the player directly.
	run().get_player_effects(0)["stat_luck"] = 4;
	EXPECT_EQ(run().players_data[0].effects.get("stat_luck").as_int(), 4);
}

TEST_F(RunDataTest, SumsAndConcatenationsRunOverAllPlayers) {
	run().set_player_count(3);
	run().get_player_effects(0)["stat_luck"] = 4;
	// Players 0 and 2 hold values and player 1 holds none: the sum is 4 + 0 - 1 = 3, and the lists
	// are joined in player order with nothing in the gap.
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
	// A newly made entry is passed, so the match can only be by id. Of the two offers for item_a
	// the one locked at wave 3 goes, and the one from wave 5 stays.
	run().unlock_player_shop_item(*entry("item_a"), 0);
	const auto locked = run().get_player_locked_shop_items(0);
	ASSERT_EQ(locked.size(), 2u);
	EXPECT_EQ(locked[0].wave_value, 5);
	EXPECT_EQ(locked[1].entry->my_id, "item_b");
}

TEST_F(RunDataTest, RestartKeepsZoneDifficultyModesAndPacksWithFreshRecords) {
	// The difficulty is found by its value, which has to equal the run's current_difficulty of 3.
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
		// Armor differs by player, 1 and 2, so selections handed back to the wrong player would be
		// noticed.
		run().add_character(entry("character_" + std::to_string(i), stat_effect("stat_armor", i + 1)), i);
		run().add_weapon(entry("weapon_" + std::to_string(i), stat_effect("stat_range", 10)), i, true);
		run().players_data[static_cast<std::size_t>(i)].gold = 500;
	}
	run().get_player_effects(1)["stat_luck"] = 40; // bought during the run

	// Records are rebuilt and the selected character and weapon are added to them again, which
	// brings back their effects but not the gold or stats gathered since.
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
		// The character itself is the one item, as adding a character also places it among the
		// items.
		EXPECT_EQ(run().get_player_items(i).size(), 1u);
		EXPECT_EQ(run().get_player_gold(i), 30);
		EXPECT_EQ(run().get_player_effect("stat_armor", i).as_int(), i + 1);
		// Exactly 10: the weapon's effect is applied once to a fresh record. Adding it on top of
		// the old values would give 20.
		EXPECT_EQ(run().get_player_effect("stat_range", i).as_int(), 10);
		EXPECT_EQ(run().get_player_effect("stat_luck", i).as_int(), 0);
	}
	// The difficulty's effects go to player 0 alone. A sum over all players then yields 12, not
	// 24.
	EXPECT_EQ(run().get_player_effect("enemy_health", 0).as_int(), 12);
	EXPECT_EQ(run().get_player_effect("enemy_health", 1).as_int(), 0);
}

TEST_F(RunDataTest, NewRunIsOneSoloPlayerWithCountersCleared) {
	run().set_player_count(3);
	run().is_coop_run = true;
	run().current_difficulty = 4;
	run().enabled_dlcs = {"tidewrack"};
	run().difficulty_unlocked = 2;
	// Locked for player 1, who no longer exists after the reset; the read below must still come
	// back empty.
	run().lock_player_shop_item(entry("item_a"), 1, 1);
	// Changed before the reset, which copies the setting into the run.
	game::services().progress_store().settings().enemy_scaling.health = 1.5;
	run().reset();
	EXPECT_EQ(run().get_player_count(), 1);
	EXPECT_FALSE(run().is_coop_run);
	EXPECT_EQ(run().current_difficulty, 0);
	EXPECT_TRUE(run().enabled_dlcs.empty());
	EXPECT_EQ(run().difficulty_unlocked, -1);
	EXPECT_TRUE(run().get_player_locked_shop_items(1).empty());
	EXPECT_DOUBLE_EQ(run().current_run_accessibility_settings.health, 1.5);
	// Slot 3 has its full table although one player is left: temporary stats are set up for each
	// slot, whatever the player count.
	EXPECT_EQ(game::services().temp_stats().player_stats[3].size(), 54u);
}

TEST_F(RunDataTest, WaveEndAddsTheLargestStepCountAndClearsTheWave) {
	run().on_wave_start();
	EXPECT_TRUE(run().wave_in_progress);
	EXPECT_FALSE(run().start_wave_state.empty());
	// The largest of the four entries counts, cut down to a whole number: 40.9 is added as 40. A
	// sum would have given 56.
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

	// The setting counts from one, so 2 picks the second entry of the list.
	settings.background = 2;
	run().reset_background();
	EXPECT_EQ(run().get_background()->my_id, "bg_2");

	catalogue.zone_backgrounds[0] = {entry("zone_bg")};
	// Both 0 and a number past the three known backgrounds mean automatic and fall back on the
	// zone's own list.
	for (int automatic : {0, 4}) {
		settings.background = automatic;
		run().reset_background();
		EXPECT_EQ(run().get_background()->my_id, "zone_bg");
	}
	catalogue.zone_backgrounds[0].clear(); // no defaults: any known background
	run().reset_background();
	// The pick is free among the three, so only the start of the id is tested; rfind from position
	// 0 matches nowhere else, and zone_bg would fail.
	EXPECT_EQ(run().get_background()->my_id.rfind("bg_", 0), 0u);
}

TEST_F(RunDataTest, StatsUpdatedOnceForEachChangedPlayer) {
	run().set_player_count(2);
	std::vector<int> updated;
	run().stats_updated.connect([&](int player) { updated.push_back(player); });
	// Marks player 0 as changed. The first emit reports and clears that mark, so the second one
	// has nothing to send, and player 1 is never reported.
	run().add_stat("stat_armor", 3, 0);
	run().emit_stats_updated();
	run().emit_stats_updated();
	EXPECT_EQ(updated, std::vector<int>{0});
	EXPECT_EQ(run().get_player_effect("stat_armor", 0).as_int(), 3);
	run().get_player_effects(1)["gain_stat_armor"] = 50;
	// Stat names are accepted in upper case too. The gain of 50 percent is applied when the stat
	// is read: 20 × 1.5 = 30. A stat without a gain entry has the factor 1.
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
	// From 30 the gold goes to 40, then the removal of 100 stops at 0. Adding nothing changes
	// nothing and sends no signal, so two values are seen.
	EXPECT_EQ(seen, (std::vector<int>{40, 0}));
}

TEST_F(RunDataTest, ResetClearsEveryCounterScheduleAndPerWaveValue) {
	game::DebugFlags& debug = game::services().debug_flags();
	// Holding the returned pointer keeps the weapon alive, so its counters can be read after the
	// reset whatever happens to the player's record.
	auto weapon = std::static_pointer_cast<CountingWeapon>(run().add_weapon(std::make_shared<CountingWeapon>(), 0));
	weapon->dmg_dealt_last_wave = 120;
	weapon->tracked_value_added_this_wave = 7;
	for (auto& tracked : run().tracked_item_effects) {
		tracked["item_bag"] = 9;
		// A change inside a nested list, which has to be restored just like the plain number
		// above.
		tracked["item_bone_dice"].as_list()[1] = 4;
	}
	run().bonus_gold = 5;
	run().total_bonus_gold = 50;
	run().retries = 2;
	run().loot_aliens_killed_this_run = 3;
	run().elites_killed_this_run = {"elite_a"};
	run().bosses_killed_this_run = {"boss_a"};
	run().challenges_completed_this_run = {entry("chal_a")};
	run().run_won = true;
	run().max_endless_wave_record_beaten = 31;
	run().resumed_from_state_in_shop = true;
	run().shop_effects_checked = true;
	run().elites_spawn = {list({11, 0, "elite_a"})};
	run().bosses_spawn = {"boss_a"};
	run().current_burning_enemies = 4;
	run().current_charmed_enemies = {1, 2, 3, 4};
	run().wave_in_progress = true;
	run().remove_speed_effect_cache[0] = {10.0, 30.0};
	// These flags live in the services and not in the run, yet a reset clears them as well.
	debug.debug_items_added = {true, true, true, true};
	debug.starting_weapons_removed[2] = true;

	run().reset();

	EXPECT_EQ(weapon->dmg_dealt_last_wave, 0);
	EXPECT_EQ(weapon->tracked_value_added_this_wave, 0);
	for (std::size_t slot = 0; slot < 4; ++slot) {
		SCOPED_TRACE(slot);
		// Compares whole tables, so a leftover key would fail as much as a leftover value.
		EXPECT_EQ(run().tracked_item_effects[slot], run().init_tracked_items);
		EXPECT_EQ(run().current_charmed_enemies[slot], 0);
		EXPECT_DOUBLE_EQ(run().get_remove_speed_data(static_cast<int>(slot)).value, 0.0);
		EXPECT_FALSE(debug.debug_items_added[slot]);
		EXPECT_FALSE(debug.starting_weapons_removed[slot]);
	}
	EXPECT_EQ(run().bonus_gold, 0);
	EXPECT_EQ(run().total_bonus_gold, 0);
	EXPECT_EQ(run().retries, 0);
	EXPECT_EQ(run().loot_aliens_killed_this_run, 0);
	EXPECT_TRUE(run().elites_killed_this_run.empty());
	EXPECT_TRUE(run().bosses_killed_this_run.empty());
	EXPECT_TRUE(run().challenges_completed_this_run.empty());
	EXPECT_FALSE(run().run_won);
	EXPECT_EQ(run().max_endless_wave_record_beaten, -1);
	EXPECT_FALSE(run().resumed_from_state_in_shop);
	EXPECT_FALSE(run().shop_effects_checked);
	EXPECT_TRUE(run().elites_spawn.empty()); // difficulty 0: no elites until the difficulty is chosen
	EXPECT_TRUE(run().bosses_spawn.empty()); // the plain catalogue knows no bosses
	EXPECT_EQ(run().current_burning_enemies, 0);
	EXPECT_FALSE(run().wave_in_progress);
}

TEST_F(RunDataTest, TrackedTablesAreIndependentCopiesOfTheInitialValues) {
	const engine::VariantMap& initial = run().init_tracked_items;
	EXPECT_EQ(initial.size(), 59u);
	EXPECT_EQ(initial.get("item_bone_dice"), list({0, 0}));
	EXPECT_EQ(initial.get("character_hiker"), list({0, 0}));
	EXPECT_EQ(initial.get("item_builder_turret_3").as_int(), 0);
	EXPECT_EQ(initial.get("item_treasure_map").as_int(), 0);

	// Writes into a nested list. If the tables shared their lists, the 5 would turn up for the
	// other players and in the initial values, and so in later runs.
	run().tracked_item_effects[0]["character_hiker"].as_list()[0] = 5;
	EXPECT_EQ(run().tracked_item_effects[1].get("character_hiker"), list({0, 0}));
	EXPECT_EQ(initial.get("character_hiker"), list({0, 0}));

	run().init_tracked_items.set("item_spyglass", 0); // a content pack's key
	run().reset();
	// The new key reaches the last slot even though the run has one player, since the reset fills
	// all four tables.
	EXPECT_TRUE(run().tracked_item_effects[3].has("item_spyglass"));
}

TEST_F(RunDataTest, PerWaveCachesSnapshotTheEffectsOfPlayersInTheRun) {
	run().set_player_count(2);
	// Each entry is a pair of value and maximum. The cache adds the values and keeps the largest
	// maximum: 10 + 5 = 15 and 50. For player 1 the one-element entry is left out, leaving 4 and
	// 20.
	run().get_player_effects(0)["remove_speed"] = list({list({10, 30}), list({5, 50})});
	run().get_player_effects(1)["remove_speed"] = list({list({8}), list({4, 20})}); // a broken entry is skipped
	// The third element counts what was gained this wave. The copy in the cache starts it at 0,
	// while the effect itself keeps its 5; an entry with two elements has no counter and is copied
	// as it is.
	const engine::VariantList stats_while_max = {list({"stat_max_hp", 1, 5}), list({"stat_armor", 2})};
	run().get_player_effects(0)["consumable_stats_while_max"] = stats_while_max;
	// Stale values in a slot beyond the two players. The rebuild has to empty it, or a player
	// joining later would inherit them.
	run().remove_speed_effect_cache[3] = {99.0, 99.0};
	run().max_consumable_stats_gained_this_wave[3] = {list({"stat_luck", 1, 0})};

	run().reset_cache();

	EXPECT_DOUBLE_EQ(run().get_remove_speed_data(0).value, 15.0);
	EXPECT_DOUBLE_EQ(run().get_remove_speed_data(0).max_value, 50.0);
	EXPECT_DOUBLE_EQ(run().get_remove_speed_data(1).value, 4.0);
	EXPECT_DOUBLE_EQ(run().get_remove_speed_data(1).max_value, 20.0);
	EXPECT_DOUBLE_EQ(run().get_remove_speed_data(3).value, 0.0); // beyond the count: emptied
	EXPECT_TRUE(run().max_consumable_stats_gained_this_wave[3].empty());
	EXPECT_DOUBLE_EQ(run().get_remove_speed_data(DUMMY).value, 0.0);
	EXPECT_DOUBLE_EQ(run().get_remove_speed_data(DUMMY).max_value, 0.0);

	EXPECT_EQ(run().max_consumable_stats_gained_this_wave[0],
			(engine::VariantList{list({"stat_max_hp", 1, 0}), list({"stat_armor", 2})}));
	EXPECT_EQ(run().get_player_effect("consumable_stats_while_max", 0), engine::Variant(stats_while_max));

	// The cache does not follow the effects by itself; after a change during the wave, readers go
	// on getting 15 until reset_cache runs again.
	run().get_player_effects(0)["remove_speed"] = engine::VariantList{};
	EXPECT_DOUBLE_EQ(run().get_remove_speed_data(0).value, 15.0); // a snapshot until the next rebuild
}

// Adds elites and bosses for zone 1 plus one of each for zone 0, so that a draw ignoring the zone
// would show up.
class EliteScheduleTest : public RunDataTest {
protected:
	void SetUp() override {
		// Has to run first, since it installs a new catalogue and would discard the lists filled
		// below.
		RunDataTest::SetUp();
		game::RunCatalogue& catalogue = game::services().catalogue();
		catalogue.elite_zone_ids = {{"elite_a", 1}, {"elite_b", 1}, {"elite_c", 1}, {"elite_other", 0}};
		catalogue.boss_zone_ids = {{"boss_a", 1}, {"boss_b", 1}, {"boss_other", 0}};
		run().current_zone = 1;
	}
	void give_characters(std::vector<std::string> ids) {
		// Rebuilds the records even when the count is unchanged, so characters from an earlier
		// case do not stay behind and affect the horde rules.
		run().set_player_count(static_cast<int>(ids.size()), true);
		for (std::size_t i = 0; i < ids.size(); ++i) {
			run().add_character(entry(ids[i]), static_cast<int>(i));
		}
	}
	// A scheduled event is a list of wave, type and id in this order; these three helpers unpack
	// it.
	static int wave_of(const engine::Variant& event) { return static_cast<int>(event.as_list()[0].as_int()); }
	static int type_of(const engine::Variant& event) { return static_cast<int>(event.as_list()[1].as_int()); }
	static std::string id_of(const engine::Variant& event) { return event.as_list()[2].as_string(); }
	static constexpr int ELITE = static_cast<int>(game::EliteType::ELITE);
	static constexpr int HORDE = static_cast<int>(game::EliteType::HORDE);
};

TEST_F(EliteScheduleTest, EventCountFollowsTheDifficulty) {
	const struct {
		int difficulty;
		std::size_t events;
	} cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 3}, {5, 3}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.difficulty);
		// The draws are random, so each difficulty is repeated. Every call replaces the schedule,
		// which is why the size stays at the expected count.
		for (int draw = 0; draw < 20; ++draw) {
			run().current_difficulty = c.difficulty;
			run().init_elites_spawn();
			ASSERT_EQ(run().elites_spawn.size(), c.events);
			std::set<std::string> elites;
			for (std::size_t i = 0; i < c.events; ++i) {
				const engine::Variant& event = run().elites_spawn[i];
				// Events sit in windows of two waves, three waves apart: 11 to 12, 14 to 15 and 17
				// to 18.
				const int low = 11 + 3 * static_cast<int>(i);
				EXPECT_GE(wave_of(event), low);
				EXPECT_LE(wave_of(event), low + 1);
				if (type_of(event) == ELITE) {
					// insert reports false for an id already present, so this catches an elite
					// scheduled twice in one run.
					EXPECT_TRUE(elites.insert(id_of(event)).second) << "elite drawn twice";
					EXPECT_NE(id_of(event), "elite_other");
				} else {
					EXPECT_EQ(id_of(event), "");
				}
			}
			// With three events the last one is always an elite; only the first two may turn into
			// hordes.
			if (c.events == 3) {
				EXPECT_EQ(type_of(run().elites_spawn[2]), ELITE);
			}
		}
	}
}

TEST_F(EliteScheduleTest, CharactersDecideTheHordeChance) {
	run().current_difficulty = 5;
	// Chances of 0 and 1 take the luck out of the draw, so whatever goes against them must come
	// from the characters.
	const struct {
		std::vector<std::string> characters;
		double horde_chance;
		int first_two;
	} cases[] = {
			{{"character_ogre"}, 0.0, HORDE},                       // solo ogre: always hordes
			{{"character_ogre", "character_knight"}, 0.0, ELITE},  // not in co-op
			{{"character_ogre", "character_jack"}, 1.0, ELITE},    // jack wins over any chance
			{{"character_gangster"}, 1.0, ELITE},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.characters.front() + " +" + std::to_string(c.characters.size() - 1));
		give_characters(c.characters);
		run().init_elites_spawn(10, c.horde_chance);
		ASSERT_EQ(run().elites_spawn.size(), 3u);
		EXPECT_EQ(type_of(run().elites_spawn[0]), c.first_two);
		EXPECT_EQ(type_of(run().elites_spawn[1]), c.first_two);
		EXPECT_EQ(type_of(run().elites_spawn[2]), ELITE);
	}
}

TEST_F(EliteScheduleTest, EndlessScheduleReplacesTheOldOneAfterTheBaseWave) {
	run().current_difficulty = 4;
	run().init_elites_spawn();
	// With 30 as the base the same offsets apply, from 1 to 8 waves later, giving 31 to 38. The
	// size of 3 shows that the earlier schedule was replaced and not extended.
	run().init_elites_spawn(30, 0.0);
	ASSERT_EQ(run().elites_spawn.size(), 3u);
	for (const engine::Variant& event : run().elites_spawn) {
		EXPECT_GE(wave_of(event), 31);
		EXPECT_LE(wave_of(event), 38);
		EXPECT_EQ(type_of(event), ELITE);
	}
}

TEST_F(EliteScheduleTest, DebugHordeComesFirstAtTheStartingWave) {
	game::DebugFlags& debug = game::services().debug_flags();
	debug.starting_wave = 3;
	debug.spawn_horde = true;
	run().current_difficulty = 2;
	// A chance of 0 would never give a horde, so the one found can only come from the debug flag.
	// It also moves the first event from its usual window to the starting wave of 3.
	run().init_elites_spawn(10, 0.0);
	ASSERT_EQ(run().elites_spawn.size(), 1u);
	EXPECT_EQ(wave_of(run().elites_spawn[0]), 3);
	EXPECT_EQ(type_of(run().elites_spawn[0]), HORDE);

	debug.spawn_specific_elite = "elite_b"; // a specific elite wins over the horde
	// The horde flag is still set and the chance is 1, so everything but the named elite speaks
	// for a horde.
	run().init_elites_spawn(10, 1.0);
	EXPECT_EQ(type_of(run().elites_spawn[0]), ELITE);
}

TEST_F(EliteScheduleTest, TooFewElitesLeaveEventsOutInsteadOfFailing) {
	game::services().catalogue().elite_zone_ids = {{"elite_a", 1}};
	run().current_difficulty = 5;
	engine::LogCapture log;
	// All three events want an elite, but an elite is used only once and the zone has a single
	// one. The first event takes it; the other two are dropped with a logged message.
	run().init_elites_spawn(10, 0.0);
	ASSERT_EQ(run().elites_spawn.size(), 1u);
	EXPECT_EQ(id_of(run().elites_spawn[0]), "elite_a");
	EXPECT_TRUE(log.contains("no elite left"));
}

TEST_F(EliteScheduleTest, BossesComeFromTheZoneAndDoubleWhenAPlayerAsks) {
	run().set_player_count(2);
	for (int draw = 0; draw < 10; ++draw) {
		run().init_bosses_spawn();
		ASSERT_EQ(run().bosses_spawn.size(), 1u);
		EXPECT_NE(run().bosses_spawn[0].as_string(), "boss_other");
	}
	// Asked for by player 1, so the rule has to look at every player and not just the first. The
	// two bosses drawn must differ.
	run().get_player_effects(1)["double_boss"] = 1;
	run().init_bosses_spawn();
	ASSERT_EQ(run().bosses_spawn.size(), 2u);
	EXPECT_NE(run().bosses_spawn[0].as_string(), run().bosses_spawn[1].as_string());

	game::services().catalogue().boss_zone_ids = {{"boss_a", 1}};
	engine::LogCapture log;
	// Two bosses are wanted and one is known: the call returns that one and logs the shortage,
	// without repeating it to fill the place.
	EXPECT_EQ(run().get_bosses_to_spawn(true), std::vector<std::string>{"boss_a"});
	EXPECT_TRUE(log.contains("1 boss(es), 2 wanted"));
	// No boss belongs to zone 7, which gives an empty list rather than one from another zone.
	run().current_zone = 7;
	EXPECT_TRUE(run().get_bosses_to_spawn(false).empty());
}

TEST_F(EliteScheduleTest, ResetDrawsBothSchedulesForTheRunsDifficulty) {
	give_characters({"character_knight"});
	run().current_difficulty = 4;
	// The restart keeps difficulty 4, so the schedule has its three events; a plain reset would go
	// back to difficulty 0 and draw none.
	run().reset(true);
	EXPECT_EQ(run().elites_spawn.size(), 3u);
	EXPECT_EQ(run().bosses_spawn.size(), 1u);
}

TEST_F(RunDataTest, RestartAddsStartingItemsAfterTheSelectionsAndBeforeTheDifficulty) {
	game::services().catalogue().difficulties.push_back(entry("difficulty_2", stat_effect("enemy_health", 12), 2));
	run().current_difficulty = 2;
	run().add_character(entry("character_a"), 0);
	run().add_weapon(entry("weapon_a"), 0, true);
	// Proves that the callback ran; the expectations inside it would otherwise pass by never being
	// reached.
	int calls = 0;
	run().set_starting_items_and_weapons_adder([&] {
		++calls;
		EXPECT_NE(run().get_player_character(0), nullptr);
		EXPECT_EQ(run().get_player_weapons(0).size(), 1u);
		// Still 0 although difficulty 2 brings 12, because the difficulty's effects are applied
		// only after this callback.
		EXPECT_EQ(run().get_player_effect("enemy_health", 0).as_int(), 0);
	});
	run().reset(true);
	EXPECT_EQ(calls, 1);
	run().reset();
	EXPECT_EQ(calls, 1); // a new run leaves it to the weapon screen
}

} // namespace
