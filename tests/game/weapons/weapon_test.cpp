/*
 * Drives armed weapons in a small scene tree and checks their cooldowns, targeting, special shots
 * and attack history. A test spawns a carrier, arms it with a weapon scene and stats, places
 * enemies and steps the tree so that the weapon's range area notices them. Targeting then has a
 * fixed order: get_direction_and_calculate_target() picks and stores the target, and
 * should_shoot() judges that stored target together with the cooldown and the carrier's movement.
 * Run data is shared by the carrier, the weapon and the effects under test.
 */
#include "game/weapons/weapon.h"

#include "game/effects/effect.h"
#include "game/effects/items/effect_with_sub_effects.h"
#include "game/effects/weapons/weapon_effect_with_sub_effects.h"
#include "game/overlap/hitbox.h"
#include "game/singletons/run_data.h"
#include "game/weapons/melee_shooting_data.h"
#include "game/weapons/melee_weapon.h"
#include "game/weapons/melee_weapon_shooting_behavior.h"
#include "game/weapons/ranged_weapon.h"
#include "tests/game/weapons/combat_fixture.h"

#include "engine/core/random_number_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace combat_test {
namespace {

using game::MeleeWeapon;
using game::Unit;
using game::RangedWeapon;
using game::Weapon;

constexpr const char* KNIFE = "scenes/weapons/melee/weapon_knife.json";
constexpr const char* PISTOL = "scenes/weapons/ranged/weapon_pistol.json";

class WeaponTest : public CombatFixture {
protected:
	// An enemy standing still where the weapon's range area will see it.
	Unit& enemy_at(Vector2 position, int health = 1000) { return spawn({.health = health, .frozen = true}, position); }

	std::shared_ptr<game::Effect> effect(const std::string& key, std::int64_t value) {
		auto made = std::make_shared<game::Effect>();
		made->key = key;
		made->value = value;
		return made;
	}
};

TEST_F(WeaponTest, CooldownJitterGrowsWithTheNumberOfWeapons) {
	struct Case {
		int cooldown;
		int other_weapons;
		bool at_wave_begin;
		double low;
		double high;
	};
	// The jitter is 5 either way for each weapon carried, this one included. A lone weapon with
	// cooldown 60 draws from 55 to 65; with five others it is 6 * 5 = 30, so 30 to 90. At the
	// beginning of a wave the cooldown of 300 gives draws around 180 instead.
	const Case cases[] = {
			{60, 0, false, 55, 65},
			{60, 5, false, 30, 90},
			{300, 0, true, 175, 185},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.cooldown);
		Carrier& carrier = spawn_carrier();
		Weapon& weapon = arm(carrier, KNIFE, melee_stats(150, c.cooldown), c.other_weapons);
		double lowest = 1e9;
		double highest = -1e9;
		for (int i = 0; i < 2000; ++i) {
			const double drawn = weapon.get_next_cooldown(c.at_wave_begin);
			lowest = std::min(lowest, drawn);
			highest = std::max(highest, drawn);
		}
		EXPECT_GE(lowest, c.low);
		EXPECT_LE(highest, c.high);
		// The bounds above would also hold for a constant 60. These two checks demand that 2000
		// draws come within 1 of both ends, so the jitter must really use its full width.
		EXPECT_LT(lowest, c.low + 1.0);
		EXPECT_GT(highest, c.high - 1.0);
		// queue_free() takes effect with the next step of the tree, so the step is needed before
		// another carrier is armed.
		carrier.queue_free();
		tree.step(TICK);
	}
}

TEST_F(WeaponTest, ALongReloadFollowsEveryThirdShotWithoutJitter) {
	Carrier& carrier = spawn_carrier();
	auto stats = ranged_stats(400, 60);
	stats->additional_cooldown_every_x_shots = 3;
	stats->additional_cooldown_multiplier = 2.0;
	// With no projectiles a shot only moves the shot counter and the cooldown, which is what this
	// test looks at.
	stats->nb_projectiles = 0;
	Weapon& weapon = arm(carrier, PISTOL, stats);
	for (int shot = 1; shot <= 9; ++shot) {
		weapon.shoot();
		SCOPED_TRACE(shot);
		if (shot % 3 == 0) {
			// 60 * 2.0 = 120, compared exactly because the long reload must carry no jitter.
			EXPECT_EQ(weapon.get_current_cooldown(), 120.0);
		} else {
			EXPECT_GE(weapon.get_current_cooldown(), 55.0);
			EXPECT_LE(weapon.get_current_cooldown(), 65.0);
		}
	}
	weapon.set_current_cooldown(500);
	weapon.reset_cooldown(); // after shot 9 the long reload is the cap
	EXPECT_EQ(weapon.get_current_cooldown(), 120.0);
}

TEST_F(WeaponTest, DistancesAreCutToWholePixelsAndASweepReachesLess) {
	for (bool sweep : {false, true}) {
		SCOPED_TRACE(sweep);
		Carrier& carrier = spawn_carrier();
		auto stats = melee_stats(110);
		if (sweep) {
			stats->attack_type = game::MeleeAttackType::SWEEP;
		}
		auto& weapon = arm<MeleeWeapon>(carrier, KNIFE, stats);
		// The 0.9 decides the thrust case: 160.9 is beyond the reach of 110 + 50, and the attack
		// is allowed just because the distance is cut to 160. The offset starts at the weapon,
		// which need not sit at the carrier's own position.
		Unit& enemy = enemy_at(weapon.get_global_position() + Vector2(160.9, 0));
		tree.step(TICK);
		// With the cooldown out of the way, the distance is what separates the two cases below.
		weapon.set_current_cooldown(0);
		weapon.get_direction_and_calculate_target();
		ASSERT_TRUE(weapon.get_current_target());
		EXPECT_EQ(weapon.get_current_target()->first, &enemy);
		EXPECT_EQ(weapon.should_shoot(), !sweep); // 160 ≤ 110 + 50 for a thrust only
		carrier.queue_free();
		enemy.queue_free();
		tree.step(TICK);
	}
}

TEST_F(WeaponTest, TargetsNearerThanTheMinimumRangeAreSkipped) {
	Carrier& carrier = spawn_carrier();
	auto stats = ranged_stats(400);
	stats->min_range = 100;
	Weapon& weapon = arm(carrier, PISTOL, stats);
	enemy_at(weapon.get_global_position() + Vector2(50, 0));
	Unit& far = enemy_at(weapon.get_global_position() + Vector2(0, 200));
	tree.step(TICK);
	// The near enemy at 50 is below the minimum of 100, so the weapon turns to the one straight
	// along the y axis, which is a quarter turn.
	EXPECT_NEAR(weapon.get_direction_and_calculate_target(), std::numbers::pi / 2, 1e-6);
	ASSERT_TRUE(weapon.get_current_target());
	EXPECT_EQ(weapon.get_current_target()->first, &far);
	far.die();
	EXPECT_FALSE(weapon.get_current_target()); // a dying target is dropped at once
}

TEST_F(WeaponTest, EveryXthShotUsesItsOwnStatsAndTheLaterEntryWins) {
	Carrier& carrier = spawn_carrier();
	// Builds an entry that adds the given number of projectiles on shots whose number is a
	// multiple of x.
	auto every = [this](int x, std::int64_t projectiles) {
		auto entry = std::make_shared<game::WeaponEffectWithSubEffects>();
		entry->value = x;
		entry->sub_effects.push_back(effect("projectiles", projectiles));
		return entry;
	};
	auto stats = ranged_stats(400, 60);
	stats->projectile_spread = 0.1;
	auto& weapon = arm<RangedWeapon>(carrier, PISTOL, stats, 0, {every(3, 1), every(5, 2)});
	ASSERT_EQ(weapon.get_stats_every_x_shots().size(), 2u);
	EXPECT_EQ(weapon.get_stats_every_x_shots()[0].second->nb_projectiles, 2);
	EXPECT_EQ(weapon.get_stats_every_x_shots()[1].second->nb_projectiles, 3);
	// The spread of 0.1 per extra projectile, then 0.15 per projectile counted so far over the entries.
	EXPECT_NEAR(weapon.get_stats_every_x_shots()[0].second->projectile_spread, 0.1 + 0.1 + 1 * 0.15, 1e-9);
	// The count runs on over the entries, 1 from the first plus 2 from this one, so the result is
	// 0.1 + 0.2 + 0.45 = 0.75.
	EXPECT_NEAR(weapon.get_stats_every_x_shots()[1].second->projectile_spread, 0.1 + 0.2 + 3 * 0.15, 1e-9);
	std::vector<std::size_t> volleys;
	for (int shot = 1; shot <= 16; ++shot) {
		const std::size_t before = projectiles().size();
		weapon.shoot();
		tree.step(TICK);
		volleys.push_back(projectiles().size() - before);
		weapon.set_shooting(false);
		// The projectiles are removed after counting, so that leftovers of one volley cannot
		// disappear during the next and spoil its difference.
		for (game::PlayerProjectile* projectile : projectiles()) {
			projectile->queue_free();
		}
		tree.step(TICK);
	}
	EXPECT_EQ(volleys[2], 2u);  // shot 3
	EXPECT_EQ(volleys[4], 3u);  // shot 5
	EXPECT_EQ(volleys[14], 3u); // shot 15: both match, the 5 entry wins
	EXPECT_EQ(volleys[15], 1u); // shot 16: the weapon's own stats
	EXPECT_EQ(static_cast<game::RangedWeaponStats&>(*weapon.current_stats).nb_projectiles, 1);
	EXPECT_EQ(game::run_data().get_player_effect("projectiles", 0).as_int(), 0); // sub-effects taken back
}

TEST_F(WeaponTest, HitAndKillCountsKeepTheLastTwentyAttacks) {
	Carrier& carrier = spawn_carrier();
	Weapon& weapon = arm(carrier, KNIFE, melee_stats(), 0, {effect("stat_armor", 0)});
	Unit& enemy = enemy_at(Vector2(500, 500));
	game::Hitbox& hitbox = *weapon.get_hitbox();
	for (int id = 1; id <= 25; ++id) {
		hitbox.player_attack_id = id;
		weapon.on_weapon_hit_something(&enemy, 3, &hitbox);
	}
	// Attacks 1 to 25 were recorded and 20 are kept, so 6 is the oldest and a query for 5 answers
	// 0 like an attack that never hit.
	EXPECT_EQ(weapon.get_attack_history_size(), 20u);
	EXPECT_EQ(weapon.get_oldest_attack_id(), 6);
	EXPECT_EQ(weapon.get_hit_count(5), 0);
	EXPECT_EQ(weapon.get_hit_count(6), 1);
	hitbox.player_attack_id = 3; // a late hit of an old attack: counted, the history does not go back
	weapon.on_weapon_hit_something(&enemy, 3, &hitbox);
	EXPECT_EQ(weapon.get_oldest_attack_id(), 6);
	hitbox.player_attack_id = 25;
	weapon.on_weapon_hit_something(&enemy, 3, &hitbox);
	EXPECT_EQ(weapon.get_hit_count(25), 2);

	// The second kill of one attack gives the stat of a [stat, amount, kills] entry, the others nothing.
	game::run_data().get_player_effects(0).set(
			"gain_stat_when_attack_killed_enemies", engine::VariantList{engine::VariantList{"stat_armor", 2, 2}});
	const auto armor = [] { return game::run_data().get_player_effect("stat_armor", 0).as_int(); };
	const auto armor_before = armor();
	// The entry asks for two kills and gives 2 armor. The first kill gives nothing, the second
	// gives 2, and the third leaves the total at 2, so the reward comes on reaching the number and
	// not again beyond it.
	for (int kill = 1; kill <= 3; ++kill) {
		weapon.on_killed_something(&enemy, &hitbox);
		EXPECT_EQ(armor() - armor_before, kill >= 2 ? 2 : 0) << kill;
	}
	EXPECT_EQ(weapon.get_kill_count(25), 3);
	EXPECT_EQ(weapon.get_enemies_killed_this_wave_count(), 3);
}

TEST_F(WeaponTest, NoAttackWhileMovingWhenThePlayerMayNot) {
	Carrier& carrier = spawn_carrier();
	Weapon& weapon = arm(carrier, PISTOL, ranged_stats());
	enemy_at(weapon.get_global_position() + Vector2(100, 0));
	tree.step(TICK);
	weapon.set_current_cooldown(0);
	weapon.get_direction_and_calculate_target();
	// Target and cooldown are already settled, so from here on the movement and the player's
	// effect alone decide the answer.
	carrier.set_current_movement(Vector2(1, 0));
	EXPECT_TRUE(weapon.should_shoot());
	game::run_data().get_player_effects(0).set("can_attack_while_moving", 0);
	EXPECT_FALSE(weapon.should_shoot());
	carrier.set_current_movement(Vector2());
	EXPECT_TRUE(weapon.should_shoot());
}

TEST_F(WeaponTest, PlayerIndexComesFromTheCarrierAndCannotBeWritten) {
	Carrier& carrier = spawn_carrier();
	Weapon& weapon = arm(carrier, KNIFE, melee_stats());
	EXPECT_EQ(weapon.get_player_index(), 0);
	EXPECT_EQ(weapon.get_player(), &carrier);
	// The call is accepted and has no effect: the index keeps following the carrier.
	weapon.set_player_index(3);
	EXPECT_EQ(weapon.get_player_index(), 0);
	EXPECT_EQ(weapon.get_hitbox()->from.get(), &weapon);
}

TEST_F(WeaponTest, AWeaponWithoutItsSceneStandsByAndNeverAttacks) {
	Carrier& carrier = spawn_carrier();
	// A bare Weapon has none of the child nodes a weapon scene would bring, such as a hitbox. The
	// calls below must therefore cope with absent children, and the step checks the same for the
	// weapon's own frame work.
	auto& weapon = carrier.get_node<engine::Node2D>("Weapons")->add_child(std::make_unique<Weapon>());
	weapon.attach(Vector2(10, 5), 0.0);
	EXPECT_EQ(weapon.get_position(), Vector2(10, 5));
	weapon.reset_cooldown();
	weapon.disable_hitbox();
	weapon.disable_target_tracking();
	weapon.update_highlighting();
	tree.step(TICK);
	EXPECT_FALSE(weapon.should_shoot());
}

} // namespace
} // namespace combat_test
