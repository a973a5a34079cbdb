/*
 * Checks how the entity service turns base enemy values into final ones and how it picks the
 * structures to spawn. Enemy damage, health and speed are scaled by the run's wave, player
 * effects, settings and player count, then rounded to whole numbers. Structures come from the
 * player's effects: turrets are ranked by text key and cut to the turret limit, while other
 * structures pass through. The selection works on a copy, so the player's own effects stay in
 * place for a later unapply.
 */
#include "game/singletons/entity_service.h"

#include "game/effects/items/builder_turret_effect.h"
#include "game/effects/items/structure_effect.h"
#include "game/effects/items/turret_effect.h"
#include "game/singletons/run_data.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::EntityService;
using game::TurretEffect;

class EntityServiceTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		run().reset();
	}
	game::RunData& run() { return game::run_data(); }
	EntityService& entities() { return game::entity_service(); }
	static std::shared_ptr<TurretEffect> turret(const std::string& text_key) {
		auto effect = std::make_shared<TurretEffect>();
		effect->text_key = text_key;
		return effect;
	}
	static std::vector<std::string> text_keys(const engine::VariantList& list) {
		std::vector<std::string> keys;
		for (const engine::Variant& entry : list) {
			// Every element must hold an Effect, since the pointer is used without a check. The
			// order is kept, which the spawn tests rely on.
			keys.push_back(entry.as<game::Effect>()->text_key);
		}
		return keys;
	}
};

TEST_F(EntityServiceTest, BaseValuesPassUnchangedUpToWaveTwenty) {
	// Wave 20 is the last one with an endless factor of 0.
	run().current_wave = 20;
	EXPECT_EQ(entities().get_final_enemy_damage(3.5), 4); // halves away from zero
	EXPECT_EQ(entities().get_final_enemy_health(20), 20);
	EXPECT_EQ(entities().get_final_enemy_speed(300, 1.0), 300);
	run().current_wave = 1;
	EXPECT_EQ(entities().get_final_enemy_health(7), 7);
}

TEST_F(EntityServiceTest, EndlessWavesRaiseHealthSteeperThanDamageAndCapSpeed) {
	run().current_wave = 30; // endless factor 1.1
	EXPECT_EQ(entities().get_final_enemy_damage(10.0), 21);     // 10 x 2.1
	// The health term is 2.25 times the factor, 1.1 x 2.25 = 2.475, whereas damage uses the factor
	// as it is. The result 347.5 rounds up to 348.
	EXPECT_EQ(entities().get_final_enemy_health(100), 348);     // 100 x (1 + 2.475), rounded
	EXPECT_EQ(entities().get_final_enemy_speed(1333, 1.0), 1443); // 1333 x (1 + 1.1 / 13.33)
	run().current_wave = 60; // factor 56.05: speed stops at +175%
	// Divided by 13.33 the factor would still add more than 400%, so the cap decides: 100 x 2.75.
	EXPECT_EQ(entities().get_final_enemy_speed(100, 1.0), 275);
}

TEST_F(EntityServiceTest, EachFactorHasItsFloor) {
	// 1 - 1.5 would make the damage negative; the floor of 0.01 leaves 1000 x 0.01 = 10.
	run().get_player_effects(0)["enemy_damage"] = -150;
	EXPECT_EQ(entities().get_final_enemy_damage(1000.0), 10); // 0.01, not -0.5
	run().get_player_effects(0)["danger_enemy_health"] = 50;
	run().current_run_accessibility_settings.health = 2.0;
	// The boost alone would be 1 - 3 = -2. It is floored before it is multiplied with the others,
	// so the 1.5 and the 2 still count in full.
	EXPECT_EQ(entities().get_final_enemy_health(1000, -300), 30); // 1000 x 1.5 x 2 x 0.01: the boost's floor
}

TEST_F(EntityServiceTest, CoopPlayersAddTheirShare) {
	run().set_player_count(2);
	entities().coop_scaling.additional_enemy_health_per_coop_player = 0.5;
	entities().coop_scaling.additional_enemy_damage_per_coop_player = 0.25;
	// The share is counted per additional player: with two players it is added once, 100 x (1 +
	// 0.5).
	EXPECT_EQ(entities().get_final_enemy_health(100), 150);
	EXPECT_EQ(entities().get_final_enemy_damage(100.0), 125);
}

TEST_F(EntityServiceTest, CurseCountsOnlyWithThePacksStatAndNeverGivesNaN) {
	// No player has the curse stat yet, and its absence has to read as 0.
	EXPECT_DOUBLE_EQ(entities().get_curse_term(25.0), 0.0);
	run().set_player_count(2);
	for (int i = 0; i < 2; ++i) {
		run().get_player_effects(i)["stat_curse"] = 100;
	}
	// Both values fit the square root of 100 divided by the argument: 10 / 25 = 0.4 and 10 / 10 =
	// 1.
	EXPECT_NEAR(entities().get_curse_term(25.0), 0.4, 1e-12);
	EXPECT_NEAR(entities().get_curse_term(10.0), 1.0, 1e-12);
	run().current_wave = 30;
	EXPECT_EQ(entities().get_final_enemy_health(100), 595); // 1 + 2.475 x 2

	for (int i = 0; i < 2; ++i) {
		// A root of a negative curse would be NaN and spread into every enemy value. The term
		// becomes 0 instead, and damage and health return to their values without curse.
		run().get_player_effects(i)["stat_curse"] = -40;
	}
	EXPECT_DOUBLE_EQ(entities().get_curse_term(25.0), 0.0);
	EXPECT_EQ(entities().get_final_enemy_damage(10.0), 21);
	EXPECT_EQ(entities().get_final_enemy_health(100), 348);
}

TEST_F(EntityServiceTest, SpeedBoostNeverTurnsTheEnemyRound) {
	EXPECT_EQ(entities().get_final_enemy_speed(200, 1.0, -50), 100);
	EXPECT_EQ(entities().get_final_enemy_speed(200, 1.0, -100), 0);
	// 200 x (1 - 2.5) would be -300, which would reverse the movement.
	EXPECT_EQ(entities().get_final_enemy_speed(200, 1.0, -250), 0);
	// The factor and the boost multiply: 200 x 0.5 x 1.5.
	EXPECT_EQ(entities().get_final_enemy_speed(200, 0.5, 50), 150);
}

TEST_F(EntityServiceTest, TurretsAreSortedStrongestFirstAndGardensAreNoTurrets) {
	game::StructureEffect mine;
	mine.text_key = "effect_landmine";
	EXPECT_FALSE(EntityService::is_considered_turret(mine));
	// Gardens and wandering bots are turret effects by type, so the text key has to rule them out;
	// the landmine above already fails on its type.
	EXPECT_FALSE(EntityService::is_considered_turret(*turret("effect_garden")));
	EXPECT_FALSE(EntityService::is_considered_turret(*turret("effect_wandering_bot")));
	EXPECT_TRUE(EntityService::is_considered_turret(*turret("effect_turret_laser")));
	game::BuilderTurretEffect builder;
	builder.text_key = "effect_builder_turret_alt";
	EXPECT_TRUE(EntityService::is_considered_turret(builder));
	// The comparison is true when its first argument goes before the second: the builder's turret
	// precedes the rocket, and healing does not precede the plain turret.
	EXPECT_TRUE(EntityService::sort_turrets_by_strength(builder, *turret("effect_turret_rocket")));
	EXPECT_FALSE(EntityService::sort_turrets_by_strength(*turret("effect_turret_healing"), *turret("effect_turret")));

	engine::LogCapture log;
	// An unlisted key still gets a rank, so sorting can go on, and a log message names it.
	EXPECT_EQ(EntityService::get_turret_strength_rank("effect_mystery"), 7);
	EXPECT_TRUE(log.contains("turret ordering is missing key effect_mystery"));
}

TEST_F(EntityServiceTest, TurretLimitChoosesWhatSpawnsAndKeepsThePlayersEffects) {
	auto laser = turret("effect_turret_laser");
	auto healing = turret("effect_turret_healing");
	auto rocket = turret("effect_turret_rocket");
	auto garden = turret("effect_garden");
	// Applied in an order that is neither sorted nor grouped, so the order found below must come
	// from the selection.
	for (const auto& effect : {laser, healing, garden, rocket}) {
		effect->apply(0);
	}
	EXPECT_EQ(text_keys(entities().get_structures_to_spawn(0)),
			(std::vector<std::string>{"effect_garden", "effect_turret_rocket", "effect_turret_laser", "effect_turret_healing"}));
	// The garden does not use up a place in the limit; the weakest turret, healing, is the one
	// dropped.
	run().get_player_effects(0)["max_turret_count"] = 2;
	EXPECT_EQ(text_keys(entities().get_structures_to_spawn(0)),
			(std::vector<std::string>{"effect_garden", "effect_turret_rocket", "effect_turret_laser"}));
	// Zero means no turrets at all, not an absent limit.
	run().get_player_effects(0)["max_turret_count"] = 0;
	EXPECT_EQ(text_keys(entities().get_structures_to_spawn(0)), std::vector<std::string>{"effect_garden"});

	// Nothing was taken from the dictionary: a dropped turret's item still finds its effect.
	ASSERT_EQ(run().get_player_effect("structures", 0).as_list().size(), 4u);
	healing->unapply(0);
	EXPECT_EQ(run().get_player_effect("structures", 0).as_list().size(), 3u);
}

TEST_F(EntityServiceTest, OffensiveStructuresAndStructureBuildingWeapons) {
	// The service cannot know these local types, so its answer has to come from the class
	// information that ENGINE_OBJECT attaches to them.
	class Turret : public engine::Object {
		ENGINE_OBJECT(Turret, engine::Object)
	};
	class Garden : public Turret {
		ENGINE_OBJECT(Garden, Turret)
	};
	Turret shooter;
	Garden garden;
	EXPECT_TRUE(EntityService::is_offensive(shooter, false));
	EXPECT_FALSE(EntityService::is_offensive(shooter, true)); // a healing turret
	// Garden derives from Turret, so the exclusion must win over the inherited match.
	EXPECT_FALSE(EntityService::is_offensive(garden, false));
	EXPECT_FALSE(EntityService::is_offensive(engine::Object(), false));

	game::RunEntry wrench;
	wrench.weapon_id = "weapon_wrench";
	EXPECT_TRUE(EntityService::is_weapon_spawning_structure(wrench));
	EXPECT_TRUE(EntityService::is_weapon_spawning_structure("weapon_pruner"));
	EXPECT_FALSE(EntityService::is_weapon_spawning_structure("weapon_knife"));
}

} // namespace
