/*
 * Checks how the builder turret gets its level, size and item from the player's `structure_range`,
 * and its stats from the best ranged weapon owned or, without one, from its own effect. A test
 * writes range, weapons and items into the run first and places the turret afterwards, because
 * weapon and level are taken when the turret is set up. A later change of range reaches it through
 * `on_bonus_gold_converted` or `set_size`. Volleys are counted with the spy hooks of
 * `StructureFixture`, so no real projectile flies.
 */
#include "tests/game/entities/structures/structure_fixture.h"

#include "game/effects/burning_data.h"
#include "game/effects/items/builder_turret_effect.h"
#include "game/effects/weapons/burning_effect.h"
#include "game/effects/weapons/gain_stat_every_killed_enemies_effect.h"
#include "game/effects/weapons/weapon_effect_with_sub_effects.h"
#include "game/entities/structures/builder_turret.h"
#include "game/entities/structures/builder_turret_texts.h"
#include "game/items/item_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/item_service.h"
#include "game/weapons/melee_weapon_stats.h"

#include <algorithm>

namespace structure_test {
namespace {

using game::BuilderTurret;

// The scaling stat is `stat_ranged_damage`, unlike the `stat_engineering` that `turret_stats`
// writes, so a weapon's stats and an effect's stats can be told apart.
std::shared_ptr<game::WeaponData> weapon(
		bool ranged, int value, int tier, int damage, int cooldown = 30, std::string id = "weapon") {
	auto data = std::make_shared<game::WeaponData>();
	data->my_id = std::move(id);
	data->value = value;
	data->tier = tier;
	// Held by the base type so that the shared fields are filled once for both kinds; the type
	// made here is what marks the weapon as ranged or melee.
	std::shared_ptr<game::WeaponStats> stats;
	if (ranged) {
		stats = std::make_shared<game::RangedWeaponStats>();
	} else {
		stats = std::make_shared<game::MeleeWeaponStats>();
	}
	stats->damage = damage;
	stats->cooldown = cooldown;
	stats->max_range = 400;
	stats->scaling_stats = {{"stat_ranged_damage", 1.0}};
	data->stats = stats;
	return data;
}

// Damage 20 and cooldown 40 are the fallback numbers, seen in `base_stats` when the player owns no
// ranged weapon.
std::shared_ptr<game::BuilderTurretEffect> builder_effect() {
	auto effect = std::make_shared<game::BuilderTurretEffect>();
	effect->key = "structure_builder_turret";
	effect->value = 1;
	effect->stats = turret_stats(20, 40);
	effect->tracking_key = "item_builder_turret";
	return effect;
}

class BuilderTurretTest : public StructureFixture {
protected:
	void SetUp() override {
		StructureFixture::SetUp();
		// A level change looks up the item of the new level by its id, so the catalogue has to
		// hold one item for each level from 0 to 3.
		auto catalogue = std::make_unique<game::ItemService>();
		for (int level = 0; level <= 3; ++level) {
			auto item = std::make_shared<game::ItemData>();
			item->my_id = "item_builder_turret_" + std::to_string(level);
			catalogue->items.push_back(item);
		}
		game::Services::get().set_catalogue(std::move(catalogue));
	}

	// Writes straight into player 0's effects, from which `get_next_level_requirement(0)` takes
	// the range.
	void set_range(double range) { run().get_player_effects(0)["structure_range"] = range; }

	// Keeps the order in which the run holds the items, so an exact comparison also catches an
	// item of the old level left behind.
	std::vector<std::string> item_ids() {
		std::vector<std::string> ids;
		for (const auto& item : run().get_player_items(0)) {
			ids.push_back(item->my_id);
		}
		return ids;
	}
};

TEST_F(BuilderTurretTest, LevelsAndNextRequirementFollowTheStructureRange) {
	struct Case {
		double range;
		int level;
		long long requirement;
	};
	// The thresholds 30, 150 and 300 belong to the higher level: 29 is level 0, 30 is level 1, 299
	// is level 2 and 300 is level 3. A negative range counts as level 0. Level 3 has no next step,
	// so its requirement is a number out of practical reach.
	for (const Case& c : {Case{-5, 0, 30}, Case{29, 0, 30}, Case{30, 1, 150}, Case{149, 1, 150}, Case{299, 2, 300},
				 Case{300, 3, 99'999'999}, Case{1000, 3, 99'999'999}}) {
		// `get_level` gets the range as an argument while the requirement is read from the player,
		// so the range is set first to make both speak of the same value.
		set_range(c.range);
		EXPECT_EQ(BuilderTurret::get_level(c.range), c.level) << c.range;
		EXPECT_EQ(BuilderTurret::get_next_level_requirement(0), c.requirement) << c.range;
	}
}

TEST_F(BuilderTurretTest, ScalingAddsProjectilesSpreadAndHoldsTheCooldown) {
	game::RangedWeaponStats stats;
	stats.nb_projectiles = 1;
	stats.projectile_spread = 0.1;
	stats.cooldown = 30;
	// Two entries go in and a single `stat_engineering` of 2.0 must come out: the list is
	// replaced, not extended.
	stats.scaling_stats = {{"stat_ranged_damage", 1.0}, {"stat_range", 0.2}};
	struct Case {
		int level;
		int projectiles;
		double spread;
	};
	// Each level adds one projectile, from 1 at level 0 to 4 at level 3. The spread gains 0, 0.25,
	// 0.30 and 0.45 over the source's 0.1, so it does not grow by a fixed step.
	for (const Case& c : {Case{0, 1, 0.1}, Case{1, 2, 0.35}, Case{2, 3, 0.40}, Case{3, 4, 0.55}}) {
		auto scaled = BuilderTurret::apply_scaling(stats, c.level);
		EXPECT_EQ(scaled->nb_projectiles, c.projectiles) << c.level;
		EXPECT_NEAR(scaled->projectile_spread, c.spread, 1e-9) << c.level;
		ASSERT_EQ(scaled->scaling_stats.size(), 1u);
		EXPECT_EQ(scaled->scaling_stats[0].first, "stat_engineering");
		EXPECT_NEAR(scaled->scaling_stats[0].second, 2.0, 1e-9);
	}
	EXPECT_EQ(stats.nb_projectiles, 1); // the source is left alone
	// Cooldowns are held between 8 and 100, so 6 is raised to 8 and 140 is lowered to 100.
	stats.cooldown = 6;
	EXPECT_EQ(BuilderTurret::apply_scaling(stats, 0)->cooldown, 8);
	stats.cooldown = 140;
	EXPECT_EQ(BuilderTurret::apply_scaling(stats, 0)->cooldown, 100);
}

// The weapons stay in the run from one check to the next, so a lookup chooses among those added so
// far and the order of the `add_weapon` calls is part of the test.
TEST_F(BuilderTurretTest, BestRangedWeaponChoice) {
	EXPECT_EQ(BuilderTurret::get_best_ranged_weapon(0), nullptr);
	run().add_weapon(weapon(false, 50, 3, 40, 30, "melee"), 0);
	EXPECT_EQ(BuilderTurret::get_best_ranged_weapon(0), nullptr); // melee only

	auto cheap = run().add_weapon(weapon(true, 10, 0, 5, 30, "cheap"), 0);
	EXPECT_EQ(BuilderTurret::get_best_ranged_weapon(0)->my_id, "cheap"); // ranged over a dearer melee

	run().add_weapon(weapon(true, 10, 0, 8, 30, "harder"), 0);
	EXPECT_EQ(BuilderTurret::get_best_ranged_weapon(0)->my_id, "harder"); // equal value and tier: damage
	run().add_weapon(weapon(true, 10, 0, 8, 30, "twin"), 0);
	EXPECT_EQ(BuilderTurret::get_best_ranged_weapon(0)->my_id, "harder"); // equal damage: the earlier
	// Value 30 and damage 99 beat what came before; tier -1 against 0 alone keeps this weapon out.
	run().add_weapon(weapon(true, 30, -1, 99, 30, "low_tier"), 0);
	EXPECT_EQ(BuilderTurret::get_best_ranged_weapon(0)->my_id, "harder"); // a lower tier never wins
	// Damage 1 against 8 shows that damage no longer counts once value and tier are both higher.
	run().add_weapon(weapon(true, 11, 1, 1, 30, "dearer"), 0);
	EXPECT_EQ(BuilderTurret::get_best_ranged_weapon(0)->my_id, "dearer");
	(void)cheap;
}

TEST_F(BuilderTurretTest, CopiesTheBestRangedWeaponWithEngineeringScaling) {
	set_range(40); // level 1
	// Cooldown 6 lies under the lower limit, so the 8 expected below proves that the copied stats
	// went through the scaling.
	auto copied = weapon(true, 20, 1, 12, 6, "crossbow");
	auto burn = std::make_shared<game::BurningEffect>();
	burn->key = "burning";
	burn->burning_data = std::make_shared<game::BurningData>();
	burn->burning_data->type = game::BurningType::ELEMENTAL;
	copied->effects.push_back(burn);
	run().add_weapon(copied, 0);

	BuilderTurret& turret = place<BuilderTurret>(*builder_effect());
	EXPECT_EQ(turret.get_copied_weapon()->my_id, "crossbow");
	EXPECT_EQ(turret.get_current_level(), 1);
	// 12 is the crossbow's damage and not the effect's 20, so the weapon's stats took the place of
	// the effect's.
	EXPECT_EQ(turret.base_stats->damage, 12);
	EXPECT_EQ(turret.base_stats->cooldown, 8);
	EXPECT_EQ(turret.base_stats->nb_projectiles, 2);
	ASSERT_EQ(turret.effects.size(), 1u);
	// The burn must be a copy. Its type is rewritten to ENGINEERING for the turret, and an object
	// shared with the crossbow would change the player's weapon too.
	auto* copied_burn = dynamic_cast<game::BurningEffect*>(turret.effects[0].get());
	ASSERT_NE(copied_burn, nullptr);
	EXPECT_EQ(copied_burn->burning_data->type, game::BurningType::ENGINEERING);
	EXPECT_EQ(burn->burning_data->type, game::BurningType::ELEMENTAL); // the weapon's own is untouched

	// No ranged weapon: the effect's own stats, scaled.
	run().reset();
	// `reset` drops the crossbow with the rest of the run, so player 0 is set up again before a
	// turret is placed for it.
	run().set_player_count(1, true);
	BuilderTurret& plain = place<BuilderTurret>(*builder_effect());
	EXPECT_EQ(plain.get_copied_weapon(), nullptr);
	EXPECT_EQ(plain.base_stats->damage, 20);
	EXPECT_EQ(plain.base_stats->scaling_stats[0].first, "stat_engineering");
}

TEST_F(BuilderTurretTest, ShootAnimationMayRunFiveTimesFaster) {
	BuilderTurret& turret = place<BuilderTurret>(*builder_effect());
	EXPECT_DOUBLE_EQ(turret.max_turret_anim_speed, 5.0);
	// `stats` is derived from `base_stats`, so the new cooldown counts from `reload_data` on. The
	// animation speed is worked out after that and ends at the limit of 5.0.
	turret.base_stats->cooldown = 10;
	turret.reload_data();
	turret.set_shooting_speed();
	EXPECT_DOUBLE_EQ(turret.get_shooting_speed(), 5.0);
}

TEST_F(BuilderTurretTest, SizeGrowsWithTheRangeUpToThreeHundred) {
	BuilderTurret& turret = place<BuilderTurret>(*builder_effect());
	auto* sprite = turret.get_node<engine::Sprite2D>("Animation/Sprite");
	auto* muzzle = turret.get_node<engine::Node2D>("Animation/Muzzle");
	auto* body = turret.get_node<engine::CollisionShape2D>("Collision");
	EXPECT_EQ(sprite->get_scale(), Vector2(0.5, 0.5)); // spawned at range 0

	// 150 is half of 300, so the growth stands at half: the sprite goes from 0.5 to 0.75 and the
	// body from 1.0 to 1.25. The -20 and -30 below are the places `make_structure` gave the sprite
	// and the muzzle.
	turret.set_size(150);
	EXPECT_NEAR(sprite->get_scale().x, 0.75, 1e-9);
	EXPECT_NEAR(sprite->get_position().y, -20 - 25, 1e-9);
	EXPECT_NEAR(muzzle->get_position().y, -30 - 29.25, 1e-9);
	EXPECT_NEAR(body->get_scale().x, 1.25, 1e-9);

	turret.set_size(600);
	const Vector2 at_600 = sprite->get_scale();
	turret.set_size(300);
	EXPECT_EQ(sprite->get_scale(), at_600);
	EXPECT_NEAR(at_600.x, 1.0, 1e-9);

	sprite->set_scale(Vector2(-1, 1)); // a flipped sprite stays flipped
	turret.set_size(-300);             // a negative range is held at size 0
	EXPECT_NEAR(sprite->get_scale().x, -0.5, 1e-9);
	EXPECT_NEAR(body->get_scale().x, 1.0, 1e-9);
}

TEST_F(BuilderTurretTest, EveryXShotsUseTheAlternativeStatsCountedBeforeTheShot) {
	auto effect = builder_effect();
	auto every_third = std::make_shared<game::WeaponEffectWithSubEffects>();
	every_third->key = "modify_every_x_projectile";
	// The alternative stats serve shots 1, 4 and 7, which have 0, 3 and 6 shots before them. They
	// fire 1 + 2 = 3 projectiles, the other shots 1.
	every_third->value = 3;
	auto more = std::make_shared<game::Effect>();
	more->key = "projectiles";
	more->value = 2;
	every_third->sub_effects.push_back(more);
	effect->effects.push_back(every_third);
	BuilderTurret& turret = place<BuilderTurret>(*effect);
	ASSERT_EQ(turret.get_stats_every_x_shots().size(), 1u);

	std::vector<int> volleys;
	// `shoot` is called directly and no ticks pass in between, so the turret's own animation adds
	// no volley. The spy's list keeps growing, hence the difference.
	for (int shot = 1; shot <= 8; ++shot) {
		const std::size_t before = spy->shots.size();
		turret.shoot();
		volleys.push_back(static_cast<int>(spy->shots.size() - before));
	}
	EXPECT_EQ(volleys, (std::vector<int>{3, 1, 1, 3, 1, 1, 3, 1}));
	EXPECT_EQ(turret.stats->nb_projectiles, 1); // the live stats are back after each shot
}

TEST_F(BuilderTurretTest, NeverDies) {
	BuilderTurret& turret = place<BuilderTurret>(*builder_effect());
	turret.die();
	// A second of ticks, so that a removal put off to a later tick would show as well.
	ticks(60);
	EXPECT_FALSE(turret.dead);
	EXPECT_FALSE(turret.is_queued_for_deletion());
}

TEST_F(BuilderTurretTest, ConversionSwitchesTheItemOnALevelChange) {
	// The item has to be owned before the conversion, since the level change swaps this very id
	// for that of the next level.
	run().add_item(game::ItemService::get_element(game::ItemService::find()->items, "item_builder_turret_0"), 0);
	set_range(20);
	BuilderTurret& turret = place<BuilderTurret>(*builder_effect());
	std::vector<std::pair<std::string, int>> added;
	turret.stat_added.connect([&](std::string stat, int value, double, Vector2) { added.emplace_back(stat, value); });

	// Range 20 is still below 30, so neither the items nor the reported stats may change.
	turret.on_bonus_gold_converted(0, 10, 1); // same level
	EXPECT_EQ(item_ids(), (std::vector<std::string>{"item_builder_turret_0"}));
	EXPECT_TRUE(added.empty());

	set_range(35);
	// 35 passes the threshold of 30, so one call raises the level, swaps the item, reports one
	// stat point and resizes the sprite to 0.5 + 0.5 × 35 / 300, about 0.558.
	turret.on_bonus_gold_converted(150, 10, 1);
	EXPECT_EQ(turret.get_current_level(), 1);
	EXPECT_EQ(item_ids(), (std::vector<std::string>{"item_builder_turret_1"}));
	ASSERT_EQ(added.size(), 1u);
	EXPECT_EQ(added[0], (std::pair<std::string, int>{"stat_structure_percent_damage", 1}));
	EXPECT_NEAR(turret.get_node<engine::Sprite2D>("Animation/Sprite")->get_scale().x, 0.5 + 0.5 * 35 / 300, 1e-9);
}

TEST_F(BuilderTurretTest, StatsAddedShowOnlyWhatTheConversionGave) {
	set_range(10);
	BuilderTurret& turret = place<BuilderTurret>(*builder_effect());
	std::vector<int> shown;
	turret.stat_added.connect([&](std::string, int value, double, Vector2) { shown.push_back(value); });
	turret.main_ref = world;

	turret.on_bonus_gold_converted(0, 0, 0); // nothing converted: no division by zero, nothing shown
	// 130 less the 100 already spent leaves 30, which at 10 each gives the 3 in `shown`.
	turret.on_bonus_gold_converted(130, 10, 1); // share 130, 10 × 10 spent: 3 more
	// Set after the call that pays out, so it affects the last one alone: even a share of 500 must
	// signal nothing while materials are reported on the ground.
	turret.count_materials_on_ground = [] { return 2; };
	turret.on_bonus_gold_converted(500, 10, 1); // materials still lying: later
	EXPECT_EQ(shown, (std::vector<int>{3}));
}

TEST_F(BuilderTurretTest, KillsGrantTheEveryKilledEnemiesStat) {
	auto effect = builder_effect();
	auto gain = std::make_shared<game::GainStatEveryKilledEnemiesEffect>();
	gain->key = "weapon_gain_stat_every_killed_enemies";
	gain->value = 2;
	gain->stat = "stat_max_hp";
	gain->stat_nb = 1;
	effect->effects.push_back(gain);
	BuilderTurret& turret = place<BuilderTurret>(*effect);
	const int before = run().get_player_effects(0)["stat_max_hp"].as_int();
	// Five kills at one point per two kills give two points; the fifth is left over.
	for (int kill = 0; kill < 5; ++kill) {
		turret.on_killed_something(nullptr, nullptr);
	}
	EXPECT_EQ(turret.get_nb_killed(), 5);
	EXPECT_EQ(run().get_player_effects(0)["stat_max_hp"].as_int(), before + 2);
}

} // namespace
} // namespace structure_test

namespace structure_test {
namespace {

TEST_F(BuilderTurretTest, ItemTextNamesTheCopiedWeaponAndStartsWithItsStats) {
	// Takes the place of the fixture's spy in the service, so `spy` must not be used in this test.
	game::WeaponService::get().set_node_hooks(std::make_unique<game::BuilderTurretTexts>(nullptr));
	game::BuilderTurretEffect effect;
	effect.key = "stat_engineering";
	effect.stats = turret_stats(5, 60);
	// Without a ranged weapon the last argument is a dash and the text stays on one line; the line
	// break comes with the weapon's stats.
	EXPECT_EQ(effect.get_args(0).back(), "-");
	EXPECT_EQ(effect.get_text(0, false).find('\n'), std::string::npos);

	auto crossbow = weapon(true, 20, 1, 12, 6, "weapon_crossbow_1");
	crossbow->name = "WEAPON_CROSSBOW";
	run().add_weapon(crossbow, 0);
	EXPECT_EQ(effect.get_args(0).back(), "WEAPON_CROSSBOW"); // no translation loaded: the key itself
	EXPECT_NE(effect.get_text(0, false).find('\n'), std::string::npos);
	EXPECT_FALSE(game::BuilderTurret::get_stats_text(0).empty());
}

} // namespace
} // namespace structure_test
