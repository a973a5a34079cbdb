/*
 * Follows stat changes from the call that makes them to the stats_updated signal, and checks how a
 * stat's value is put together. A change marks its player dirty, and emit_stats_updated() then
 * reports each dirty player below the player count once. Reads through utils() add the temporary
 * and linked layers to the permanent one, while reads through run() take the permanent value with
 * its gain. Linked values are computed from the links an effect has applied to the player, so a
 * test that edits a source directly calls reset_player() before reading.
 */
#include "game/singletons/run_data.h"

#include "game/effects/items/gain_stat_for_every_stat_effect.h"
#include "game/effects/items/structure_effect.h"
#include "game/items/weapon_data.h"
#include "game/singletons/linked_stats.h"
#include "game/singletons/services.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game;

class StatsCycleTest : public ::testing::Test {
protected:
	void SetUp() override {
		Services::reset_for_tests();
		run().reset();
		// Keeps the reported indices in order, so a duplicate report shows up as clearly as a
		// missing one.
		run().stats_updated.connect([this](int player) { updated.push_back(player); });
	}
	RunData& run() { return run_data(); }
	engine::VariantMap& effects(int player = 0) { return run().get_player_effects(player); }

	// Gives player 0 the link "`value` of `stat` for every `step` of `source`".
	void link(std::string stat, int value, std::string source, int step, bool perm_only = true) {
		auto effect = std::make_shared<GainStatForEveryStatEffect>();
		effect->key = std::move(stat);
		effect->value = value;
		effect->stat_scaled = std::move(source);
		effect->nb_stat_scaled = step;
		effect->perm_stats_only = perm_only;
		effect->apply(0);
		links.push_back(effect);
		// The link is applied first because this call recomputes the linked layer from the links
		// the player holds at that moment.
		linked_stats().reset_player(0);
	}
	double linked(const std::string& stat) { return linked_stats().get_stat(stat, 0); }

	std::vector<int> updated;
	// Holds on to the applied effects so that a test can unapply one later.
	std::vector<std::shared_ptr<Effect>> links;
};

TEST_F(StatsCycleTest, OneUpdatePerDirtyPlayerAfterSeveralChanges) {
	run().set_player_count(3, true);
	run().add_stat("stat_armor", 3, 0);
	run().remove_stat("stat_luck", 2, 0);
	temp_stats().add_stat("stat_speed", 5, 2);
	run().emit_stats_updated();
	// Player 0 changed twice but is reported once, player 1 did not change, and the temporary
	// layer alone is enough to report player 2.
	EXPECT_EQ(updated, (std::vector<int>{0, 2}));
	updated.clear();
	run().emit_stats_updated();
	EXPECT_TRUE(updated.empty());
	EXPECT_EQ(effects()["stat_luck"].as_int(), -2); // nothing clamps permanent values
}

TEST_F(StatsCycleTest, ChangesMadeWhileHandlingTheUpdateDoNotEmitAgain) {
	run().stats_updated.connect([this](int player) {
		// The fixture's recorder was connected earlier and has already run, so the size is 1
		// during the first report. The check limits the extra change to that report.
		if (updated.size() == 1) {
			run().add_stat("stat_armor", 1, player);
		}
	});
	run().add_stat("stat_armor", 1, 0);
	run().emit_stats_updated();
	run().emit_stats_updated();
	EXPECT_EQ(updated.size(), 1u);
}

TEST_F(StatsCycleTest, OnlyPlayersBelowTheCountAreReported) {
	run().set_player_count(2, true);
	// Index 3 has storage for its stats although only players 0 and 1 take part, so the change is
	// stored but not reported.
	temp_stats().add_stat("stat_armor", 1, 3);
	run().emit_stats_updated();
	EXPECT_TRUE(updated.empty());
}

TEST_F(StatsCycleTest, APlayerWithLinksIsReportedAtEveryUpdate) {
	link("stat_armor", 1, "materials", 10);
	run().emit_stats_updated();
	run().emit_stats_updated();
	EXPECT_EQ(updated, (std::vector<int>{0, 0}));
}

TEST_F(StatsCycleTest, StatNamesReadAlikeInEveryCaseAndLayer) {
	effects()["stat_max_hp"] = 20;
	// A gain of 50 multiplies by 1.5: 20 becomes 30 for the permanent layer, and 20 + 2 becomes 33
	// once the temporary layer is added before the gain.
	effects()["gain_stat_max_hp"] = 50;
	temp_stats().add_stat("stat_max_hp", 2, 0);
	EXPECT_DOUBLE_EQ(run().get_stat("STAT_MAX_HP", 0), 30.0);
	EXPECT_DOUBLE_EQ(run().get_stat("stat_max_hp", 0), 30.0);
	EXPECT_DOUBLE_EQ(utils().get_stat("STAT_MAX_HP", 0), 33.0);
	EXPECT_DOUBLE_EQ(utils().get_stat("stat_max_hp", 0), 33.0);
	EXPECT_EQ(run().get_stat_gain("stat_armor_piercing_unknown", 0), 1.0);
	EXPECT_DOUBLE_EQ(temp_stats().get_stat("stat_max_hp", RunData::DUMMY_PLAYER_INDEX), 0.0);
}

TEST_F(StatsCycleTest, TheTemporaryLayerEmptiesAtEveryWaveAndReset) {
	temp_stats().add_stat("stat_armor", 4, 0);
	EXPECT_DOUBLE_EQ(utils().get_stat("stat_armor", 0), 4.0);
	temp_stats().reset();
	EXPECT_DOUBLE_EQ(utils().get_stat("stat_armor", 0), 0.0);
	temp_stats().add_stat("stat_armor", 4, 0);
	run().reset();
	EXPECT_DOUBLE_EQ(temp_stats().get_stat("stat_armor", 0), 0.0);
}

TEST_F(StatsCycleTest, ALinkedStatFollowsGold) {
	run().players_data[0].gold = 0; // whatever the debug starting gold
	link("stat_percent_damage", 1, "materials", 10);
	EXPECT_TRUE(linked_stats().update_for_player_on_gold_change[0]);
	run().add_gold(45, 0);
	// Only whole steps count: 45 gold holds four tens, and the 25 left after the removal holds
	// two. No reset_player() is needed because the gold flag makes the change recompute the link.
	EXPECT_DOUBLE_EQ(linked("stat_percent_damage"), 4.0);
	EXPECT_DOUBLE_EQ(utils().get_stat("stat_percent_damage", 0), 4.0);
	run().remove_gold(20, 0);
	EXPECT_DOUBLE_EQ(linked("stat_percent_damage"), 2.0);
	links[0]->unapply(0);
	linked_stats().reset_player(0);
	EXPECT_DOUBLE_EQ(linked("stat_percent_damage"), 0.0);
	EXPECT_FALSE(linked_stats().update_for_player_on_gold_change[0]);
}

TEST_F(StatsCycleTest, LinksCountWholeStepsWhileTheScalingBonusScalesFirst) {
	for (int i = 0; i < 5; ++i) {
		effects()["structures"].as_list().emplace_back(std::make_shared<StructureEffect>());
	}
	link("stat_armor", 2, "structure", 3);
	// Five structures hold one whole step of 3, worth 2. The scaling bonus multiplies before it
	// divides, 2 × 5 / 3 = 3.33, and gives 3.
	EXPECT_DOUBLE_EQ(linked("stat_armor"), 2.0);
	EXPECT_EQ(run().get_scaling_bonus(2, "structure", 3, true, 0), 3);
}

TEST_F(StatsCycleTest, FreeWeaponSlotsAsASource) {
	effects()["weapon_slot"] = 1;
	for (int i = 0; i < 2; ++i) {
		run().add_weapon(std::make_shared<WeaponData>(), 0);
	}
	EXPECT_EQ(run().get_free_weapon_slots(0), -1);
	link("stat_armor", 2, "free_weapon_slots", 3);
	EXPECT_DOUBLE_EQ(linked("stat_armor"), 0.0); // -1 / 3 toward zero
	// 2 × -1 / 3 is about -0.67 and gives -1, so this path does not cut toward zero as the link
	// does.
	EXPECT_EQ(run().get_scaling_bonus(2, "free_weapon_slots", 3, true, 0), -1);
}

TEST_F(StatsCycleTest, StatSourcesRespectThePermanentOnlyFlag) {
	effects()["stat_luck"] = 10;
	temp_stats().add_stat("stat_luck", 5, 0);
	link("stat_armor", 1, "stat_luck", 4, true);
	// The permanent 10 holds two fours; with the temporary 5 included, 15 holds three.
	EXPECT_DOUBLE_EQ(linked("stat_armor"), 2.0);
	link("stat_dodge", 1, "stat_luck", 4, false);
	EXPECT_DOUBLE_EQ(linked("stat_dodge"), 3.0);
}

TEST_F(StatsCycleTest, UnknownSourcesAreSkippedAndScoreNothing) {
	link("stat_armor", 1, "no_such_source", 1);
	EXPECT_DOUBLE_EQ(linked("stat_armor"), 0.0);
	EXPECT_EQ(run().get_scaling_bonus(1, "no_such_source", 1, true, 0), 0);
	// A step of zero gives no bonus instead of a division by zero.
	EXPECT_EQ(run().get_scaling_bonus(1, "stat_armor", 0, true, 0), 0);
}

TEST_F(StatsCycleTest, MissingHealthGivesNothingOutsideAWave) {
	link("stat_armor", 1, "percent_player_missing_health", 10);
	EXPECT_DOUBLE_EQ(linked("stat_armor"), 0.0);
	// The source is registered for periodic refresh even while it yields nothing, so it can take
	// effect once a wave runs.
	EXPECT_TRUE(linked_stats().update_for_player_every_half_sec[0]);
	run().wave_in_progress = true;
	run().players_data[0].current_health = 4; // 60 % of 10 missing
	// Health was written straight into the player's data, so the linked layer has to be recomputed
	// by hand.
	linked_stats().reset_player(0);
	EXPECT_DOUBLE_EQ(linked("stat_armor"), 6.0);
	run().players_data[0].current_health = 15; // above the maximum: nothing missing
	linked_stats().reset_player(0);
	EXPECT_DOUBLE_EQ(linked("stat_armor"), 0.0);
}

} // namespace
