/*
 * Checks how the weapon service turns a base stats record plus a player's effects into live weapon
 * stats. A test writes stats, flags and bonus lists into player 0's effect map, calls one of the
 * service's methods and compares the result with worked numbers. The effect map is shared state
 * that the service reads during a call, so a value set early in a test still counts in later calls
 * until it is overwritten. The last tests turn to the helpers for projectile effects, structures,
 * landmines and the stats text.
 */
#include "game/singletons/weapon_service.h"

#include "game/effects/burning_data.h"
#include "game/effects/effect.h"
#include "game/effects/items/effect_with_sub_effects.h"
#include "game/effects/weapons/burning_effect.h"
#include "game/effects/weapons/exploding_effect.h"
#include "game/effects/weapons/weapon_effect_with_sub_effects.h"
#include "game/effects/weapons/weapon_stack_effect.h"
#include "game/items/set_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/weapons/melee_weapon_stats.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/translation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::MeleeWeaponStats;
using game::RangedWeaponStats;
using game::WeaponService;
using game::WeaponServiceInitStatsArgs;

// Gives a test a freshly reset run and short ways to write player 0's effects. `weapons()` and
// `run()` look their objects up at the call, so no reference is held from before the reset in
// `SetUp`.
class WeaponServiceTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		run().reset();
		// A fixed seed makes chance draws repeat from run to run.
		engine::global_rng().seed(5);
	}
	game::RunData& run() { return game::run_data(); }
	WeaponService& weapons() { return WeaponService::get(); }
	// Returns a reference into the run data, so a write through it is what the next call for
	// player 0 sees.
	engine::VariantMap& effects() { return run().get_player_effects(0); }
	void set_effect(const char* key, double value) { effects()[key] = value; }
	void set_list(const char* key, engine::VariantList list) { effects()[key] = std::move(list); }
	static std::shared_ptr<game::Effect> effect(const char* key, long long value) {
		auto made = std::make_shared<game::Effect>();
		made->key = key;
		made->value = value;
		return made;
	}
};

// A positive fraction divides by one plus its size and a negative one multiplies: 60 / 1.5 = 40
// and 60 x 1.5 = 90. At 40.0 the quotient 60 / 41 is about 1.5, so the floor of 2 applies.
TEST_F(WeaponServiceTest, AttackSpeedDividesOrMultipliesTheCooldownDownToTwo) {
	const struct {
		double fraction;
		int cooldown;
	} cases[] = {{0.5, 40}, {-0.5, 90}, {40.0, 2}, {0.0, 60}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.fraction);
		EXPECT_EQ(WeaponService::apply_attack_speed_mod_to_cooldown(60, c.fraction), c.cooldown);
	}
	// The stat is a percentage while the static helper takes a fraction, so 50 here matches the
	// 0.5 row above.
	set_effect("stat_attack_speed", 50);
	const auto live = weapons().init_base_stats(MeleeWeaponStats(), 0);
	EXPECT_EQ(live->cooldown, 40);
	EXPECT_EQ(live->recoil, 16); // 25 / 1.5, whole
	EXPECT_TRUE(live->is_melee());
	EXPECT_TRUE(weapons().init_base_stats(game::WeaponStats(), 0)->is_ranged()); // a plain base gives ranged stats
}

// From the default range of 150, half of 25 gives 162.5, cut to 162. At -400 the sum would be -50,
// so the result stops 25 above `min_range`: 25 for a minimum of 0 and 125 for 100.
TEST_F(WeaponServiceTest, MeleeRangeTakesHalfTheRangeStatAboveItsFloor) {
	const struct {
		int min_range;
		double range_stat;
		int max_range;
	} cases[] = {{0, 25, 162}, {0, -400, 25}, {100, -400, 125}, {100, 0, 150}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.range_stat);
		set_effect("stat_range", c.range_stat);
		MeleeWeaponStats base;
		base.min_range = c.min_range;
		EXPECT_EQ(weapons().init_melee_stats(base, 0)->max_range, c.max_range);
	}
	set_effect("stat_range", 25);
	EXPECT_EQ(weapons().init_ranged_stats(RangedWeaponStats(), 0)->max_range, 175); // ranged: the whole stat
}

// Scaling is added to the base damage first, and the percentages then act on the sum. The set and
// explosion bonuses join one factor instead of multiplying one after another: 15 x 2.0 = 30, where
// 15 x 1.6 x 1.4 would give 33.6. The result is not simply cut off, as 22.5 becoming 23 shows.
TEST_F(WeaponServiceTest, DamageAddsScalingThenPercentAndSetBonuses) {
	MeleeWeaponStats base;
	base.damage = 10; // scaling pair ["stat_melee_damage", 1.0]
	set_effect("stat_melee_damage", 5);
	set_effect("stat_percent_damage", 50);
	EXPECT_EQ(weapons().init_melee_stats(base, 0)->damage, 23); // 15 x 1.5 = 22.5

	auto blade = std::make_shared<game::SetData>();
	blade->my_id = "set_blade";
	// The first element of an entry is matched against the ids of the sets in `args.sets`. If the
	// `set_other` row counted as well, damage would be far above 24.
	set_list("weapon_class_bonus", {engine::VariantList{"set_blade", "stat_percent_damage", 10},
										   engine::VariantList{"set_other", "damage", 100}});
	WeaponServiceInitStatsArgs args;
	args.sets = {blade};
	EXPECT_EQ(weapons().init_melee_stats(base, 0, args)->damage, 24); // 15 x (0.1 + 1.5)

	args.effects = {std::make_shared<game::ExplodingEffect>()};
	set_effect("explosion_damage", 40);
	EXPECT_EQ(weapons().init_melee_stats(base, 0, args)->damage, 30); // 15 x (0.1 + 1.5 + 0.4)
}

// Entries hold a selector, a stats field and an amount. The selector is the weapon id in
// `weapon_bonus` and the weapon type in `weapon_type_bonus`, where 1 reaches this ranged weapon
// and 0 does not. An unknown field name is logged and skipped while the other entries still apply.
TEST_F(WeaponServiceTest, BonusListsReachTheirWeaponsOnly) {
	RangedWeaponStats base;
	// The `attack_speed_mod` row has to take effect before the cooldown is worked out, or 60 would
	// not be halved to 30 below.
	set_list("weapon_bonus", {engine::VariantList{"weapon_pistol", "max_range", 50},
									 engine::VariantList{"weapon_other", "max_range", 1000},
									 engine::VariantList{"weapon_pistol", "no_such_field", 5},
									 engine::VariantList{"weapon_pistol", "attack_speed_mod", 100}});
	set_list("weapon_type_bonus", {engine::VariantList{1, "crit_chance", 0.1}, engine::VariantList{0, "damage", 9}});
	WeaponServiceInitStatsArgs args;
	args.weapon_id = "weapon_pistol";
	engine::LogCapture log;
	const auto live = weapons().init_ranged_stats(base, 0, false, args);
	EXPECT_EQ(live->max_range, 200);
	EXPECT_NEAR(live->crit_chance, 0.13, 1e-12);
	EXPECT_EQ(live->damage, 1); // the melee bonus is not for a ranged weapon
	EXPECT_DOUBLE_EQ(live->attack_speed_mod, 100.0);
	EXPECT_EQ(live->cooldown, 30); // its own attack speed: 60 / 2
	EXPECT_TRUE(log.contains("WeaponService: \"weapon_bonus\" names no stats field \"no_such_field\"; ignored"));
}

// The cap limits what the player's stat may add, not the total, so 0.23 is right under a cap of
// 20. Structures keep the base's own crit chance, lifesteal and cooldown until
// `structures_can_crit` lets the crit stat through.
TEST_F(WeaponServiceTest, CritChanceStatIsCappedAndStructuresSkipPlayerCombatStats) {
	set_effect("crit_chance_cap", 20);
	set_effect("stat_crit_chance", 35);
	set_effect("stat_lifesteal", 20);
	set_effect("stat_attack_speed", 50);
	RangedWeaponStats base;
	base.lifesteal = 0.05;
	const auto weapon = weapons().init_ranged_stats(base, 0);
	EXPECT_NEAR(weapon->crit_chance, 0.23, 1e-12); // 0.03 + min(35, 20) / 100
	EXPECT_NEAR(weapon->lifesteal, 0.25, 1e-12);
	EXPECT_EQ(weapon->cooldown, 40);

	const auto structure = weapons().init_structure_stats(base, 0);
	EXPECT_DOUBLE_EQ(structure->crit_chance, 0.03);
	EXPECT_DOUBLE_EQ(structure->lifesteal, 0.05);
	EXPECT_EQ(structure->cooldown, 60);
	set_effect("structures_can_crit", 1);
	EXPECT_NEAR(weapons().init_structure_stats(base, 0)->crit_chance, 0.23, 1e-12);
}

// The bounds apply to the whole cycle, not to the cooldown alone. At 60 ticks a second the two
// recoils take 12 ticks, so a cooldown of 30 makes a cycle of 42. With several bounds in a list
// the strictest decides: the largest minimum, 60, and the smallest maximum, 30.
TEST_F(WeaponServiceTest, CooldownBoundsStretchOrCutTheAttackCycle) {
	RangedWeaponStats base; // cycle: 2 x 0.1 s recoil + cooldown ticks
	base.cooldown = 30;
	base.additional_cooldown_every_x_shots = 3;
	base.additional_cooldown_multiplier = 2.0;
	set_list("minimum_weapon_cooldowns", {40, 60});
	const auto stretched = weapons().init_ranged_stats(base, 0);
	EXPECT_EQ(stretched->cooldown, 48); // 30 + (60 - 42)
	// The multiplier is scaled back so that the longer cooldown does not lengthen the extra reload
	// too: 30 x 2.0 and 48 x 1.25 are both 60.
	EXPECT_DOUBLE_EQ(stretched->additional_cooldown_multiplier, 1.25); // the long reload keeps 60 ticks

	// The minimum is emptied first, since 60 would pull against the maximum of 30.
	set_list("minimum_weapon_cooldowns", {});
	set_list("maximum_weapon_cooldowns", {30, 50});
	EXPECT_EQ(weapons().init_ranged_stats(base, 0)->cooldown, 18); // 30 - (42 - 30)
	// The cycle is now 4 + 12 = 16, so a bound of 2 takes off 14 and leaves -10.
	base.cooldown = 4;
	set_list("maximum_weapon_cooldowns", {2});
	EXPECT_EQ(weapons().init_ranged_stats(base, 0)->cooldown, -10); // no floor: the node fires at once

	// Cycles measured a rounding error off a whole number of ticks move by that whole number.
	const struct {
		int cooldown;
		const char* list;
		int bound;
		int result;
	} noisy[] = {{28, "maximum_weapon_cooldowns", 30, 18}, // measured 40.00000000000001
			{19, "minimum_weapon_cooldowns", 40, 28}};     // measured 30.999999999999996
	// Removes the bound of 2 from above, which would otherwise still act on the second row, where
	// a minimum is tested.
	set_list("maximum_weapon_cooldowns", {});
	// Rounding the raw difference up would move the cooldown one tick too far: 11 instead of 10 in
	// the first row, and 10 instead of 9 in the second.
	for (const auto& c : noisy) {
		SCOPED_TRACE(c.cooldown);
		base.cooldown = c.cooldown;
		set_list(c.list, {c.bound});
		EXPECT_EQ(weapons().init_ranged_stats(base, 0)->cooldown, c.result);
		set_list(c.list, {});
	}
}

// One base record serves many calls, so a bonus written into it would be added again the next
// time. Comparing the serialised text covers the record broadly. The burn data gets its own check
// because it is held by pointer, and a plain copy of the record would share it.
TEST_F(WeaponServiceTest, InitialisationNeverChangesTheBaseRecord) {
	RangedWeaponStats base;
	base.damage = 12;
	base.scaling_stats = {{"stat_ranged_damage", 1.0}};
	base.burning_data = std::make_shared<game::BurningData>(0.3, 2, 3);
	const std::string before = engine::to_json(base.serialize());
	// The first entry raises a pair the base already has, 1.0 + 50 / 100 = 1.5. The second names a
	// stat the base lacks and becomes a new pair, which makes the count 2.
	set_list("weapon_scaling_stats", {engine::VariantList{"stat_ranged_damage", 50}, engine::VariantList{"stat_luck", 10}});
	set_list("weapon_type_bonus", {engine::VariantList{1, "damage", 5}});
	set_effect("stat_ranged_damage", 4);
	set_effect("projectiles", 2);
	// The stack effect adds nothing to the expected 23, as the test gives the player no pistol to
	// count.
	auto stack = std::make_shared<game::WeaponStackEffect>();
	stack->weapon_stacked_id = "weapon_pistol";
	stack->value = 3;
	WeaponServiceInitStatsArgs args;
	args.effects = {stack};
	const auto live = weapons().init_ranged_stats(base, 0, false, args);
	EXPECT_EQ(live->damage, 23); // 12 + 5 + 4 x 1.5
	ASSERT_EQ(live->scaling_stats.size(), 2u);
	EXPECT_DOUBLE_EQ(live->scaling_stats[0].second, 1.5);
	EXPECT_EQ(live->nb_projectiles, 3);
	EXPECT_EQ(engine::to_json(base.serialize()), before);
	EXPECT_DOUBLE_EQ(base.scaling_stats[0].second, 1.0);
	EXPECT_DOUBLE_EQ(base.burning_data->chance, 0.3);
	// Special spawns and structures skip the extra weapon scaling.
	EXPECT_EQ(weapons().init_ranged_stats(base, 0, true)->scaling_stats.size(), 1u);
}

// The player's burn stands in when the weapon has none. When the weapon's effects bring a burn,
// that one sets the chance and the player's burn still adds its damage, followed by elemental
// damage. The spread comes from `burning_spread` in both cases.
TEST_F(WeaponServiceTest, PlayerBurnFillsAWeaponWithoutOne) {
	effects()["burn_chance"] = engine::Variant(std::make_shared<game::BurningData>(0.2, 3, 4));
	set_effect("stat_elemental_damage", 5);
	set_effect("burning_spread", 1);
	const auto live = weapons().init_ranged_stats(RangedWeaponStats(), 0);
	EXPECT_DOUBLE_EQ(live->burning_data->chance, 0.2);
	EXPECT_EQ(live->burning_data->damage, 8); // 3 + 5
	EXPECT_EQ(live->burning_data->duration, 4);
	EXPECT_EQ(live->burning_data->spread, 1);

	auto burning = std::make_shared<game::BurningEffect>();
	burning->burning_data = std::make_shared<game::BurningData>(0.5, 10, 2, 3);
	WeaponServiceInitStatsArgs args;
	args.effects = {burning};
	const auto own = weapons().init_ranged_stats(RangedWeaponStats(), 0, false, args);
	EXPECT_DOUBLE_EQ(own->burning_data->chance, 0.5);
	EXPECT_EQ(own->burning_data->damage, 18); // 10 + 3 + 5
	EXPECT_EQ(own->burning_data->spread, 1);  // the effect's own spread is not taken
}

TEST_F(WeaponServiceTest, ProjectileCountsFollowTheBase) {
	set_effect("projectiles", 1);
	const struct {
		int base;
		int live;
	} cases[] = {{0, 1}, {1, 2}, {3, 4}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.base);
		RangedWeaponStats base;
		base.nb_projectiles = c.base;
		EXPECT_EQ(weapons().init_ranged_stats(base, 0)->nb_projectiles, c.live);
	}
	set_effect("projectiles", 0);
	set_effect("bounce", 2);
	RangedWeaponStats base;
	// A weapon that may not bounce ignores the player's 2 bounces altogether.
	base.can_bounce = false;
	EXPECT_EQ(weapons().init_ranged_stats(base, 0)->bounce, 0);
}

// The bonus strengthens knockback in the direction the weapon already works: 5 takes 10 to 15 and
// -10 to -15. For the pushing weapon a loss stops at 0, as 10 - 20 would otherwise turn the push
// into a pull.
TEST_F(WeaponServiceTest, KnockbackKeepsTheSignTheBaseAllows) {
	set_effect("knockback", 5);
	MeleeWeaponStats pushing;
	pushing.knockback = 10;
	EXPECT_EQ(weapons().init_melee_stats(pushing, 0)->knockback, 15);
	MeleeWeaponStats pulling;
	pulling.knockback = -10;
	pulling.can_have_positive_knockback = false;
	pulling.can_have_negative_knockback = true;
	EXPECT_EQ(weapons().init_melee_stats(pulling, 0)->knockback, -15);
	set_effect("knockback", -20);
	EXPECT_EQ(weapons().init_melee_stats(pushing, 0)->knockback, 0); // never below 0 for a pushing weapon
	set_effect("knockback", 5);
	// The flag turns the sign of the finished sum, so 10 + 5 = 15 becomes -15.
	set_effect("negative_knockback", 1);
	EXPECT_EQ(weapons().init_melee_stats(pushing, 0)->knockback, -15);
}

// The stats are built as though the sub-effects were active on the player, yet both keys must read
// 0 afterwards, or a call would leave a lasting bonus behind. `apply(0)` puts the first effect
// among the player's own, while the second travels in `args.effects`; the results come in that
// order.
TEST_F(WeaponServiceTest, EveryXProjectileStatsLeaveThePlayersEffectsAsTheyWere) {
	auto every_third = std::make_shared<game::EffectWithSubEffects>();
	every_third->key = "modify_every_x_projectile";
	every_third->value = 3;
	every_third->sub_effects = {effect("projectiles", 2)};
	every_third->apply(0);
	auto own = std::make_shared<game::WeaponEffectWithSubEffects>();
	own->value = 5;
	own->sub_effects = {effect("stat_ranged_damage", 10)};
	RangedWeaponStats base;
	base.projectile_spread = 0.1;
	base.scaling_stats = {{"stat_ranged_damage", 1.0}};
	WeaponServiceInitStatsArgs args;
	args.effects = {own};
	const auto live = weapons().init_ranged_stats(base, 0, false, args);
	// The burn is put on the live record alone, so finding 0.4 in the results shows that it is
	// carried over from the current stats and not rebuilt from the base.
	live->burning_data = std::make_shared<game::BurningData>(0.4, 2, 2);

	const auto result = weapons().init_stats_every_x_projectiles(*live, base, 0, args);
	ASSERT_TRUE(result.new_current_stats);
	EXPECT_DOUBLE_EQ(result.new_current_stats->burning_data->chance, 0.4);
	ASSERT_EQ(result.stats_every_x_shots.size(), 2u);
	const auto& [x, third] = result.stats_every_x_shots[0];
	EXPECT_EQ(x, 3);
	EXPECT_EQ(third->nb_projectiles, 3);
	EXPECT_NEAR(third->projectile_spread, 0.6, 1e-12); // 0.1 + 2 x 0.1 + 2 x 0.15
	EXPECT_DOUBLE_EQ(third->burning_data->chance, 0.4);
	EXPECT_EQ(result.stats_every_x_shots[1].second->damage, 11);
	// The two projectiles of the first effect still count at 0.15 apiece, 0.1 + 2 x 0.15 = 0.4,
	// while its other term of 2 x 0.1 is gone.
	EXPECT_NEAR(result.stats_every_x_shots[1].second->projectile_spread, 0.4, 1e-12); // the count runs on
	EXPECT_EQ(effects().get("projectiles").as_int(), 0);
	EXPECT_EQ(effects().get("stat_ranged_damage").as_int(), 0);
	EXPECT_TRUE(weapons().init_stats_every_x_projectiles(MeleeWeaponStats(), base, 0).stats_every_x_shots.empty());
}

// Without a matching effect a new one is made from the player's bonus. With one present, the bonus
// goes onto a copy, 1 + 2 = 3. The last call passes the same effect in again, so a changed
// original would show up there as well.
TEST_F(WeaponServiceTest, ProjectileEffectsGetThePlayersOnCritBonusesOnCopies) {
	set_effect("pierce_on_crit", 2);
	auto added = weapons().set_projectile_effects({}, 0);
	ASSERT_EQ(added.size(), 1u);
	EXPECT_EQ(added[0]->key, "pierce_on_crit");
	EXPECT_EQ(added[0]->value, 2);
	const auto own = effect("pierce_on_crit", 1);
	const auto copies = weapons().set_projectile_effects({own}, 0);
	ASSERT_EQ(copies.size(), 1u);
	EXPECT_EQ(copies[0]->value, 3);
	EXPECT_EQ(own->value, 1);
	EXPECT_EQ(weapons().set_projectile_effects({own}, -1)[0]->value, 1); // no player: no bonus
}

// `structures_cooldown_reduction` turns a share of another stat into attack speed: 50 + 10 x 50 /
// 100 = 55. The cooldown is then divided by 1.55, which takes 62 to 40, while -1 passes through
// unchanged.
TEST_F(WeaponServiceTest, StructureAttackSpeedAndHealthBonus) {
	set_effect("structure_attack_speed", 50);
	set_effect("stat_engineering", 10);
	set_list("structures_cooldown_reduction", {engine::VariantList{"stat_engineering", 50}});
	EXPECT_DOUBLE_EQ(weapons().get_structure_attack_speed(0), 55.0);
	EXPECT_EQ(weapons().apply_structure_attack_speed_effects(62, 0), 40);
	EXPECT_EQ(weapons().apply_structure_attack_speed_effects(-1, 0), -1);
	EXPECT_EQ(WeaponService::apply_inverted_health_bonus(5, 10, 50, 0), 0);
	EXPECT_EQ(WeaponService::apply_inverted_health_bonus(5, 10, 50, 50), 0);
	// Half of 50 is missing here, which is five steps of 10 percent at 5 apiece, so 25. Nothing is
	// missing at 50 of 50, and a maximum of 0 also answers 0.
	EXPECT_EQ(WeaponService::apply_inverted_health_bonus(5, 10, 25, 50), 25);
}

// Chances of 100 and 0 settle the draw, so the outcome hangs on the match alone. An entry counts
// when the killing weapon scales with its stat. With no weapon stats at all, a burn counts for
// `stat_elemental_damage` but not for `stat_engineering`.
TEST_F(WeaponServiceTest, LandminesNeedTheKillersScalingStatOrABurn) {
	set_list("landmines_on_death_chance", {engine::VariantList{"stat_engineering", 100}});
	RangedWeaponStats engineering;
	engineering.scaling_stats = {{"stat_engineering", 1.0}};
	EXPECT_TRUE(weapons().should_spawn_landmines_on_enemy_death(&engineering, false, 0));
	const RangedWeaponStats other;
	EXPECT_FALSE(weapons().should_spawn_landmines_on_enemy_death(&other, false, 0));
	EXPECT_FALSE(weapons().should_spawn_landmines_on_enemy_death(nullptr, true, 0));
	set_list("landmines_on_death_chance", {engine::VariantList{"stat_elemental_damage", 100}});
	EXPECT_TRUE(weapons().should_spawn_landmines_on_enemy_death(nullptr, true, 0));
	set_list("landmines_on_death_chance", {engine::VariantList{"stat_engineering", 0}});
	EXPECT_FALSE(weapons().should_spawn_landmines_on_enemy_death(&engineering, false, 0));
}

// The live value, 6 + 4 = 10, comes first in green and the base 6 follows in grey. The search
// covers just the coloured part, so the wording of the label does not matter.
TEST_F(WeaponServiceTest, WeaponEntryTextShowsItsLiveStats) {
	auto english = std::make_shared<engine::Translation>("en");
	english->add_message("DAMAGE_FORMATTED", "{0}: {1}");
	game::services().translations().add_translation(english);
	game::WeaponData knife;
	knife.weapon_id = "weapon_knife";
	knife.stats->damage = 6;
	set_effect("stat_melee_damage", 4);
	const std::string text = weapons().get_weapon_stats_text(knife, 0);
	EXPECT_NE(text.find("[color=#00ff00]10[/color] [color=#555555]| 6[/color]"), std::string::npos);
	EXPECT_EQ(knife.stats->damage, 6);
}

} // namespace
