/*
 * Checks the tooltip text, saving, copying and bonus fields of the weapon stat records. The
 * fixture gives each test fresh services, fresh run data and an English translation with a few
 * text keys. The text methods compare the record they are called on with a base record: green
 * marks a better value, red a worse one, white an equal one. Saving is checked by a round trip
 * through serialize(), JSON text and WeaponStats::from_record(), which picks the class from the
 * type entry.
 */
#include "game/weapons/weapon_stats.h"

#include "game/effects/burning_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/melee_shooting_data.h"
#include "game/weapons/melee_weapon_stats.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/json.h"
#include "engine/core/translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using game::MeleeWeaponStats;
using game::RangedWeaponStats;
using game::WeaponStats;

constexpr const char* GREEN = "[color=#00ff00]";
constexpr const char* WHITE = "[color=white]";
constexpr const char* RED = "[color=red]";

class WeaponStatsTest : public ::testing::Test {
protected:
	// The services are replaced before the translation is added, so that it goes into the ones the
	// test will use. BOUNCE, LIFESTEAL and KNOCKBACK get no message here, and the tests below
	// expect those keys to be printed as they are.
	void SetUp() override {
		game::Services::reset_for_tests();
		run().reset();
		auto english = std::make_shared<engine::Translation>("en");
		english->add_message("DAMAGE_FORMATTED", "{0}: {1}");
		english->add_message("CRITICAL_FORMATTED", "{0}: {1} {2}");
		english->add_message("STAT_FORMATTED", "{0}: {1}");
		english->add_message("RANGE_FORMATTED", "{0}: {1} {2}");
		english->add_message("PIERCING_FORMATTED", "{0}: {1} {2}");
		english->add_message("ADDITIONAL_COOLDOWN_EVERY_X_SHOTS", "{0} every {1}");
		english->add_message("STAT_DAMAGE", "Damage");
		english->add_message("COOLDOWN", "Cooldown");
		game::services().translations().add_translation(english);
	}
	game::RunData& run() { return game::run_data(); }
	// Writing through the map replaces the earlier value instead of adding to it, so a test can go
	// from 50 to -50 without a reset.
	void set_effect(const char* key, double value) { run().get_player_effects(0)[key] = value; }

	static std::size_t line_count(const std::string& text) {
		return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
	}
	// Serialises, writes and reads JSON (numbers come back as reals), reads the record back.
	static std::shared_ptr<WeaponStats> through_json(const WeaponStats& stats) {
		const engine::Variant saved = engine::parse_json(engine::to_json(stats.serialize())).value;
		return WeaponStats::from_record(saved.as_map());
	}
};

TEST_F(WeaponStatsTest, CooldownTextShowsTheWholeAttackCycle) {
	MeleeWeaponStats melee; // max range 150, recoil 0.1 s, cooldown 60
	RangedWeaponStats quick;
	// The cooldown counts sixtieths of a second and the recoil is counted twice: 2 * 0.05 + 5 / 60
	// = 0.1833 s. One step more, 2 * 0.05 + 6 / 60, lands right on 0.2 s, where the text changes
	// from three decimals to two.
	quick.recoil_duration = 0.05;
	quick.cooldown = 5;
	RangedWeaponStats fifth = quick;
	fifth.cooldown = 6;
	const struct {
		const char* name;
		const WeaponStats& stats;
		double seconds;
		std::string text;
	} cases[] = {
			{"melee: 0.5607 s of attack and 1 s of cooldown", melee, 1.5607, std::string(WHITE) + "1.56s[/color]"},
			{"ranged under 0.2 s: three decimals", quick, 0.18333, std::string(WHITE) + "0.183s[/color]"},
			{"ranged at 0.2 s: two decimals", fifth, 0.2, std::string(WHITE) + "0.2s[/color]"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_NEAR(c.stats.get_cooldown_value(0), c.seconds, 1e-4);
		EXPECT_EQ(c.stats.get_cooldown_text(c.stats, 0), c.text);
	}
	// The attack duration used for shooting is a little shorter than the 0.5607 s of attack
	// counted in the text, so neither can stand in for the other.
	EXPECT_NEAR(game::MeleeShootingData(melee, 0).atk_duration, 0.5214, 1e-4);
}

TEST_F(WeaponStatsTest, AttackSpeedShortensTheCooldownShownInGreen) {
	set_effect("stat_attack_speed", 50);
	const MeleeWeaponStats base;
	const auto live = game::WeaponService::get().init_melee_stats(base, 0);
	// 60 / 1.5 = 40. The attack gets faster as well: 40 / 60 is 0.67 s, which leaves about 0.36 s
	// of the 1.03 s shown for the attack, against 0.56 s without the bonus.
	EXPECT_EQ(live->cooldown, 40);
	EXPECT_EQ(live->get_cooldown_text(base, 0), std::string(GREEN) + "1.03s[/color]");
	set_effect("stat_attack_speed", -50);
	const auto slow = game::WeaponService::get().init_melee_stats(base, 0);
	EXPECT_EQ(slow->get_cooldown_text(base, 0).rfind(RED, 0), 0u);
}

TEST_F(WeaponStatsTest, OptionalLinesAppearOnlyWithTheirNumbers) {
	MeleeWeaponStats melee;
	EXPECT_EQ(line_count(melee.get_text(melee, 0)), 4u); // damage, crits, cooldown, range
	RangedWeaponStats ranged;
	ranged.bounce = 2;
	ranged.can_bounce = false; // a bounce that cannot happen is not shown
	EXPECT_EQ(line_count(ranged.get_text(ranged, 0)), 4u);

	ranged.can_bounce = true;
	ranged.piercing = 1;
	ranged.knockback = 5;
	ranged.lifesteal = 0.1;
	ranged.additional_cooldown_every_x_shots = 3;
	ranged.additional_cooldown_multiplier = 2.0;
	// The four fixed lines plus bounce, piercing, knockback, lifesteal and the additional
	// cooldown.
	EXPECT_EQ(line_count(ranged.get_text(ranged, 0)), 9u);
	melee.deal_dmg_on_return = true;
	melee.alternate_attack_type = true;
	EXPECT_EQ(line_count(melee.get_text(melee, 0)), 6u);
	EXPECT_EQ(melee.get_text(melee, 0).substr(0, 8), "[color=#"); // starts with the damage label
	EXPECT_NE(melee.get_text(melee, 0).find("[color=#ffeae2b0]Damage[/color]: "), std::string::npos);
}

TEST_F(WeaponStatsTest, DamageTextComparesWithTheBaseAndCountsProjectiles) {
	RangedWeaponStats base;
	base.damage = 8;
	base.nb_projectiles = 3;
	base.scaling_stats = {};
	RangedWeaponStats live = base;
	live.damage = 10;
	EXPECT_EQ(live.get_damage_text(base, 0, {}),
			std::string(GREEN) + "10[/color]x3 [color=#555555]| 8x3[/color] ()");
	EXPECT_EQ(base.get_damage_text(base, 0, {}), std::string(WHITE) + "8[/color]x3 ()");
	live.damage = 6;
	// The projectile count printed is that of the live record: at one projectile the x3 vanishes
	// from both halves, although the base still has three.
	live.nb_projectiles = 1;
	EXPECT_EQ(live.get_damage_text(base, 0, {}), std::string(RED) + "6[/color] [color=#555555]| 8[/color] ()");
}

TEST_F(WeaponStatsTest, OptionalLinesCompareWithTheBase) {
	RangedWeaponStats base;
	base.knockback = 5;
	RangedWeaponStats live = base;
	live.bounce = 2;
	live.bounce_dmg_reduction = 0.3;
	live.lifesteal = 0.1;
	live.knockback = 3;
	const std::string label = "[color=#ffeae2b0]";
	EXPECT_EQ(live.get_bounce_text(base),
			label + "BOUNCE[/color]: " + GREEN + "2[/color] " + GREEN + "30[/color]"); // less reduction is better
	EXPECT_EQ(live.get_lifesteal_text(base), label + "LIFESTEAL[/color]: " + GREEN + "10%[/color]");
	EXPECT_EQ(live.get_knockback_text(base), label + "KNOCKBACK[/color]: " + RED + "3[/color]");
	// The live record was copied before these flags change and keeps the default ones, so
	// get_knockback_text() must go by the flags of the base it is given. The same 3 against 5
	// turns from red to green.
	base.can_have_positive_knockback = false; // a pulling weapon: less is stronger
	base.can_have_negative_knockback = true;
	EXPECT_EQ(live.get_knockback_text(base), label + "KNOCKBACK[/color]: " + GREEN + "3[/color]");
}

TEST_F(WeaponStatsTest, NumbersPrintWithBoundedPrecision) {
	// Noise from binary fractions must not reach the player: 0.07 * 100 is slightly more than 7
	// and still prints as 7. Small numbers keep six significant digits, as in 0.00123457, while a
	// large whole number such as 1234567 is written out in full and not with an exponent. Negative
	// zero loses its sign.
	const struct {
		double number;
		const char* text;
	} cases[] = {{0.07 * 100.0, "7"}, {2.0, "2"}, {1.5, "1.5"}, {0.1 + 0.2, "0.3"}, {1.0 / 3.0, "0.333333"},
			{1234567.0, "1234567"}, {-0.0, "0"}, {-2.25, "-2.25"}, {0.00123456789, "0.00123457"}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(WeaponStats::format_number(c.number), c.text);
	}
	MeleeWeaponStats stats;
	stats.crit_chance = 0.07;
	EXPECT_EQ(stats.get_crit_chance_text(MeleeWeaponStats()), std::string(GREEN) + "7[/color]");
}

TEST_F(WeaponStatsTest, RangeShowsTheMinimumOnlyWhenSet) {
	MeleeWeaponStats base;
	MeleeWeaponStats live = base;
	live.max_range = 162;
	EXPECT_NE(live.get_range_text(base).find(std::string(GREEN) + "162[/color] [color=#555555]| 150[/color]"),
			std::string::npos);
	live.min_range = 100;
	EXPECT_NE(live.get_range_text(base).find("100-162"), std::string::npos);
}

TEST_F(WeaponStatsTest, EachClassSurvivesASaveRoundTrip) {
	WeaponStats plain;
	plain.damage = 14;
	plain.crit_chance = 0.25;
	plain.scaling_stats = {{"stat_elemental_damage", 0.8}, {"stat_levels", 0.5}};
	plain.shooting_sounds = {"sounds/a.wav", "sounds/b.wav"};
	plain.custom_on_cooldown_sprite = "art/cooldown.png";
	plain.speed_percent_modifier = -30;
	MeleeWeaponStats melee;
	melee.attack_type = MeleeWeaponStats::AttackType::SWEEP;
	melee.alternate_attack_type = true;
	melee.deal_dmg_on_return = true;
	melee.knockback = -12;
	melee.can_have_negative_knockback = true;
	melee.can_have_positive_knockback = false;
	RangedWeaponStats ranged;
	ranged.nb_projectiles = 4;
	ranged.projectile_spread = 0.35;
	ranged.can_bounce = false;
	ranged.bounce = 2;
	ranged.projectile_scene = "projectiles/rocket.json";
	ranged.increase_projectile_speed_with_range = true;
	ranged.additional_cooldown_every_x_shots = 6;
	ranged.additional_cooldown_multiplier = 3.5;
	const struct {
		const char* type;
		const WeaponStats& stats;
	} cases[] = {{"base", plain}, {"melee", melee}, {"ranged", ranged}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.type);
		const auto restored = through_json(c.stats);
		EXPECT_EQ(restored->type_name(), c.type);
		// Comparing the two saved texts covers the saved fields at once, but a field that
		// serialize() leaves out would be absent on both sides and still compare equal. That is
		// why a few fields are also read directly after the loop.
		EXPECT_EQ(engine::to_json(restored->serialize()), engine::to_json(c.stats.serialize()));
	}
	const auto rebuilt = std::static_pointer_cast<RangedWeaponStats>(through_json(ranged));
	EXPECT_FALSE(rebuilt->can_bounce);
	EXPECT_EQ(rebuilt->nb_projectiles, 4);
	EXPECT_EQ(through_json(plain)->speed_percent_modifier, -30);
}

TEST_F(WeaponStatsTest, OlderRecordsReadMissingKeysWithTheirDefaults) {
	// Damage arrives as text and cooldown as a real, and the scaling list mixes one good pair with
	// a bare string. Keys that are absent here, such as can_bounce, must come out as the class
	// defaults.
	const engine::VariantMap old = {{"type", "ranged"}, {"damage", "7"}, {"cooldown", 42.0}, {"bounce", 2},
			{"scaling_stats", engine::VariantList{engine::VariantList{"stat_ranged_damage", 1.0}, "broken"}}};
	const auto read = std::static_pointer_cast<RangedWeaponStats>(WeaponStats::from_record(old));
	EXPECT_EQ(read->damage, 7); // whole numbers also from decimal text
	EXPECT_EQ(read->cooldown, 42);
	EXPECT_TRUE(read->can_bounce);
	EXPECT_EQ(read->speed_percent_modifier, 0);
	EXPECT_DOUBLE_EQ(read->knockback_piercing, 0.0);
	EXPECT_TRUE(read->can_have_positive_knockback);
	EXPECT_FALSE(read->can_have_negative_knockback);
	ASSERT_EQ(read->scaling_stats.size(), 1u); // the malformed pair is dropped
	EXPECT_EQ(read->scaling_stats[0].first, "stat_ranged_damage");
	EXPECT_EQ(WeaponStats::from_record({{"type", "something"}})->type_name(), "base");
}

TEST_F(WeaponStatsTest, CopiesDropTheRunTimeFields) {
	RangedWeaponStats live;
	live.damage = 9;
	live.burning_data = std::make_shared<game::BurningData>(0.5, 4, 3);
	live.attack_speed_mod = 25.0;
	const RangedWeaponStats copy = live;
	const auto duplicate = live.duplicate();
	RangedWeaponStats assigned;
	assigned = live;
	// Copy constructor, duplicate() and assignment must agree, or the burn and speed bonus of a
	// live weapon would leak through one of them.
	const WeaponStats* copies[] = {&copy, duplicate.get(), &assigned};
	for (const WeaponStats* stats : copies) {
		EXPECT_EQ(stats->damage, 9);
		// The pointer is followed without a null check, so a copy has to hold a burning record of
		// its own with chance 0, not an empty pointer.
		EXPECT_DOUBLE_EQ(stats->burning_data->chance, 0.0);
		EXPECT_DOUBLE_EQ(stats->attack_speed_mod, 0.0);
	}
	EXPECT_TRUE(duplicate->is_ranged());
	EXPECT_DOUBLE_EQ(live.burning_data->chance, 0.5); // the source keeps its own
}

TEST_F(WeaponStatsTest, BonusesNameFieldsThroughTheTable) {
	RangedWeaponStats stats;
	EXPECT_TRUE(stats.add_to_field("damage", 2.7));
	// The sum 3.7 is cut, not rounded, because the field is whole; rounding would give 4.
	EXPECT_EQ(stats.damage, 3); // 1 + 2.7, whole
	EXPECT_TRUE(stats.add_to_field("nb_projectiles", 1));
	EXPECT_EQ(stats.nb_projectiles, 2);
	EXPECT_TRUE(stats.add_to_field("crit_damage", 0.25));
	EXPECT_DOUBLE_EQ(stats.crit_damage, 1.75);
	// False tells the caller that nothing was added, whether the name is unknown, belongs to
	// another class or names a field that is not a number.
	EXPECT_FALSE(stats.add_to_field("no_such_field", 5));
	EXPECT_FALSE(stats.add_to_field("scaling_stats", 5)); // not a number
	MeleeWeaponStats melee;
	EXPECT_FALSE(melee.add_to_field("nb_projectiles", 1)); // a ranged field
}

} // namespace
