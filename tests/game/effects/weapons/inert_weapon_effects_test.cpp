/*
 * Checks weapon effects whose apply leaves the player's effect dictionary alone. Their numbers are
 * worked out on request instead, from the weapons, health and stats in the run data, so each test
 * changes the run and asks the same effect again. The last test also sends each record through the
 * registry and expects the same class and fields back.
 */
#include "game/effects/effect_registry.h"
#include "game/effects/weapons/gain_stat_every_killed_enemies_effect.h"
#include "game/effects/weapons/null_double_value_effect.h"
#include "game/effects/weapons/player_health_stat_effect.h"
#include "game/effects/weapons/slow_in_zone_effect.h"
#include "game/effects/weapons/weapon_slow_on_hit_effect.h"
#include "game/effects/weapons/weapon_stack_effect.h"
#include "game/singletons/player_run_data.h"
#include "game/singletons/run_data.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"

#include "engine/core/translation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class InertWeaponEffectTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		run().reset();
		auto english = std::make_shared<engine::Translation>("en");
		english->add_message("EFFECT_SLOW_IN_ZONE", "Slows enemies in its zone");
		game::services().translations().add_translation(english);
	}
	game::RunData& run() { return game::run_data(); }
	// Adds to the weapons already held, so repeated calls within a test build up one inventory.
	void give_weapons(int count, const std::string& weapon_id) {
		for (int i = 0; i < count; ++i) {
			auto weapon = std::make_shared<game::RunEntry>();
			weapon->weapon_id = weapon_id;
			run().players_data[0].weapons.push_back(weapon);
		}
	}
};

TEST_F(InertWeaponEffectTest, StackBonusCountsTheOtherWeaponsOfItsId) {
	game::WeaponStackEffect stack;
	stack.value = 5;
	stack.weapon_stacked_id = "weapon_claw";
	EXPECT_EQ(stack.get_args(0).back(), "0"); // none
	give_weapons(1, "weapon_claw");
	give_weapons(1, "weapon_knife");
	EXPECT_EQ(stack.get_args(0).back(), "0");
	give_weapons(1, "weapon_claw");
	// Two claws are held and one of them does not count: (2 - 1) * 5 = 5. The knife has another id
	// and adds nothing.
	EXPECT_EQ(stack.get_args(0).back(), "5");
}

TEST_F(InertWeaponEffectTest, HealthAndSlowBonusesFollowThePlayersNumbers) {
	run().get_player_effects(0)["stat_max_hp"] = 100;
	run().on_wave_start();
	// Set after the wave start, so nothing done there can replace the 40.
	run().players_data[0].current_health = 40;
	game::PlayerHealthStatEffect health;
	health.key = "stat_damage";
	health.value = 1;
	health.for_every_health_percent = 5;
	// The bonus follows missing health: 60 percent is gone, which is 12 steps of 5, each worth 1.
	// Counting the health still left would give 8.
	EXPECT_EQ(health.get_bonus_damage(0), 12);
	EXPECT_EQ(health.get_args(0)[3], "12");

	game::WeaponSlowOnHitEffect slow;
	slow.value = 2;
	run().get_player_effects(0)["stat_engineering"] = 7.6;
	// Engineering is cut to a whole number before multiplying: 7.6 becomes 7, times 2 is 14,
	// negative because it slows. The text shows it without the sign. A negative stat gives 0 and
	// never a speed-up.
	EXPECT_EQ(slow.get_speed_percent_modifier(0), -14);
	EXPECT_EQ(slow.get_args(0)[3], "14");
	run().get_player_effects(0)["stat_engineering"] = -3;
	EXPECT_EQ(slow.get_speed_percent_modifier(0), 0);
}

TEST_F(InertWeaponEffectTest, TextsAndRecordsOfTheInertFamily) {
	game::SlowInZoneEffect zone;
	// Written in lower case although the message is stored in upper case, so get_text has to
	// convert the key to find it.
	zone.text_key = "effect_slow_in_zone";
	EXPECT_TRUE(zone.get_args(0).empty());
	EXPECT_EQ(zone.get_text(0), "Slows enemies in its zone");

	game::NullDoubleValueEffect above;
	above.key = "bonus_damage_against_targets_above_hp";
	above.value = 3;
	// A fraction, to show that value2 survives the record and reaches the text without being cut.
	above.value2 = 50.5;
	game::GainStatEveryKilledEnemiesEffect gain;
	gain.stat = "stat_max_hp";
	gain.stat_nb = 2;
	gain.value = 20;
	game::WeaponStackEffect stack;
	stack.weapon_stacked_id = "weapon_claw";
	stack.stat_name = "crit_chance";

	const engine::VariantMap before = run().get_player_effects(0);
	for (game::Effect* effect : std::initializer_list<game::Effect*>{&zone, &above, &gain, &stack}) {
		SCOPED_TRACE(std::string(effect->get_id()));
		effect->apply(0); // inert: the dictionary never changes
		EXPECT_EQ(run().get_player_effects(0), before);
		engine::VariantMap record = effect->serialize();
		auto rebuilt = game::effect_registry().instantiate(record);
		ASSERT_TRUE(rebuilt);
		EXPECT_EQ(rebuilt->get_class(), effect->get_class());
		EXPECT_EQ(rebuilt->serialize(), record);
	}
	EXPECT_EQ(above.get_args(0)[2], "50.5");
	EXPECT_EQ(gain.get_args(0)[0], "2");
}

} // namespace
