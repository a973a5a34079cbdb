/*
 * Follows single attacks tick by tick: how long they last, when the hitbox is on, which attack id
 * they carry and what they leave behind. Most tests switch off the weapon's own physics processing
 * and start the attack by hand, so that targeting and cooldown cannot interfere. run_attack() then
 * steps the tree until the weapon stops shooting. The last test leaves processing on and lets the
 * weapon find and shoot its enemy itself.
 */
#include "game/effects/effect.h"
#include "game/overlap/hitbox.h"
#include "game/weapons/melee_shooting_data.h"
#include "game/weapons/melee_weapon.h"
#include "game/weapons/melee_weapon_shooting_behavior.h"
#include "game/weapons/ranged_weapon.h"
#include "game/weapons/ranged_weapon_shooting_behavior.h"
#include "tests/game/weapons/combat_fixture.h"

#include <cmath>

namespace combat_test {
namespace {

using game::MeleeWeapon;
using game::RangedWeapon;
using game::Unit;

constexpr const char* KNIFE = "scenes/weapons/melee/weapon_knife.json";
constexpr const char* PISTOL = "scenes/weapons/ranged/weapon_pistol.json";

class WeaponAttackTest : public CombatFixture {
protected:
	// Ticks of the running attack, and those of them with the hitbox switched on.
	struct Timeline {
		int attack_ticks = 0;
		int hitbox_ticks = 0;
		// Counted from 0 at the first step, and -1 while the hitbox has not been on.
		int first_hitbox_tick = -1;
	};
	// Expects an attack that has already started, otherwise it returns an empty timeline at once.
	// The limit of 300 ticks, five seconds, ends the loop if an attack never finishes.
	Timeline run_attack(game::Weapon& weapon, int limit = 300) {
		Timeline timeline;
		for (int tick = 0; tick < limit && weapon.is_shooting(); ++tick) {
			tree.step(TICK);
			// The step that ends the attack is not counted, as its hitbox state no longer belongs
			// to the attack.
			if (!weapon.is_shooting()) {
				break;
			}
			++timeline.attack_ticks;
			if (!weapon.get_hitbox()->is_disabled()) {
				if (timeline.first_hitbox_tick < 0) {
					timeline.first_hitbox_tick = tick;
				}
				++timeline.hitbox_ticks;
			}
		}
		return timeline;
	}
};

TEST_F(WeaponAttackTest, AThrustStrikesForHalfItsDurationAndComesBackWithoutTheHitbox) {
	for (bool on_return : {false, true}) {
		SCOPED_TRACE(on_return);
		Carrier& carrier = spawn_carrier();
		// The cooldown of 600 is far longer than the attack, so one shot is all that can happen
		// here.
		auto stats = melee_stats(150, 600);
		stats->deal_dmg_on_return = on_return;
		auto& weapon = arm<MeleeWeapon>(carrier, KNIFE, stats);
		weapon.set_physics_process(false); // only the attack runs
		tree.step(TICK);
		weapon.shoot();
		EXPECT_TRUE(weapon.is_shooting());
		auto* behavior = static_cast<game::MeleeWeaponShootingBehavior*>(weapon.get_shooting_behavior());
		ASSERT_NE(behavior->get_shooting_data(), nullptr);
		// The strike takes half of atk_duration, which is the time the later tick counts are built
		// on.
		EXPECT_NEAR(behavior->get_shooting_data()->atk_duration / 2.0, 0.2607, 1e-4);
		EXPECT_DOUBLE_EQ(behavior->get_shooting_data()->back_duration, 0.2);
		const Timeline timeline = run_attack(weapon);
		// Wind-up 0.1 s, strike 0.2607 s, return 0.2 s, at 60 ticks a second.
		EXPECT_NEAR(timeline.attack_ticks, (0.1 + 0.2607 + 0.2) * 60, 2);
		EXPECT_NEAR(timeline.first_hitbox_tick, 0.1 * 60, 1);
		// Without damage on return the hitbox is on for the strike alone, 0.2607 s or about 15.6
		// ticks. With it the 0.2 s return is added, 0.4607 s or about 27.6 ticks. The margin of 2
		// takes up the rounding of each phase to whole ticks.
		EXPECT_NEAR(timeline.hitbox_ticks, (on_return ? 0.4607 : 0.2607) * 60, 2);
		EXPECT_TRUE(weapon.get_hitbox()->is_disabled());
		EXPECT_EQ(weapon.get_sprite()->get_position(), Vector2());
		// Freed and stepped, so the next round starts without the old carrier and its weapon.
		carrier.queue_free();
		tree.step(TICK);
	}
}

TEST_F(WeaponAttackTest, ASweepReachesAtLeastItsMinimumButNeverPastTheRange) {
	struct Case {
		int max_range;
		double expected_distance;
	};
	// The target is only 100 away in both cases. A range of 300 lets the sweep reach its minimum
	// of 250, while a range of 200 holds it at 200.
	for (const Case& c : {Case{300, 250.0}, Case{200, 200.0}}) {
		SCOPED_TRACE(c.max_range);
		Carrier& carrier = spawn_carrier();
		auto stats = melee_stats(c.max_range, 600);
		stats->attack_type = game::MeleeAttackType::SWEEP;
		auto& weapon = arm<MeleeWeapon>(carrier, KNIFE, stats);
		weapon.set_physics_process(false);
		auto* behavior = static_cast<game::MeleeWeaponShootingBehavior*>(weapon.get_shooting_behavior());
		behavior->shoot(100.0);
		// The expected factor is worked out from the weapon's live stats, so the test fixes the
		// distance chosen and not the formula behind the factor.
		const game::MeleeShootingData expected(*weapon.current_stats, 0);
		EXPECT_NEAR(behavior->get_shooting_data()->range_factor, expected.get_range_factor(c.expected_distance), 1e-9);
		run_attack(weapon);
		EXPECT_EQ(weapon.get_sprite()->get_position(), Vector2());
		EXPECT_NEAR(weapon.get_sprite()->get_rotation(), 0.0, 1e-9);
		carrier.queue_free();
		tree.step(TICK);
	}
}

TEST_F(WeaponAttackTest, AlternatingWeaponsSwitchMovesAndEachAttackTakesTheNextId) {
	Carrier& carrier = spawn_carrier();
	auto stats = melee_stats(150, 600);
	stats->alternate_attack_type = true;
	auto& weapon = arm<MeleeWeapon>(carrier, KNIFE, stats);
	weapon.set_physics_process(false);
	for (int attack = 1; attack <= 3; ++attack) {
		// Read before shoot(), which both uses this move and picks the other one for the next
		// attack.
		const auto move = weapon.next_attack_type;
		weapon.shoot();
		EXPECT_EQ(weapon.get_hitbox()->player_attack_id, attack);
		EXPECT_NE(weapon.next_attack_type, move);
		// Lets the attack finish, so the next shoot() starts from rest.
		run_attack(weapon);
	}
}

TEST_F(WeaponAttackTest, FreeingAWeaponMidStrikeStopsItsMoves) {
	Carrier& carrier = spawn_carrier();
	auto& weapon = arm<MeleeWeapon>(carrier, KNIFE, melee_stats(150, 600));
	weapon.set_physics_process(false);
	weapon.shoot();
	// Eight ticks are about 0.133 s, past the 0.1 s wind-up, so the weapon is freed while it
	// strikes. The 60 ticks afterwards outlast what remained of the attack, so a move left running
	// would show itself.
	for (int i = 0; i < 8; ++i) {
		tree.step(TICK);
	}
	weapon.queue_free();
	for (int i = 0; i < 60; ++i) {
		tree.step(TICK); // nothing may reach the freed sprite or hitbox
	}
	SUCCEED();
}

TEST_F(WeaponAttackTest, AVolleySharesOneAttackIdAndFliesAlongTheAim) {
	Carrier& carrier = spawn_carrier();
	auto stats = ranged_stats(400, 600);
	stats->nb_projectiles = 3;
	auto& weapon = arm<RangedWeapon>(carrier, PISTOL, stats);
	weapon.set_physics_process(false);
	// With processing off nothing turns the weapon, so this angle is the aim each projectile must
	// share.
	weapon.set_rotation(0.5);
	auto* behavior = weapon.get_shooting_behavior();
	for (int volley = 1; volley <= 2; ++volley) {
		behavior->shoot(0.0);
		EXPECT_TRUE(weapon.is_shooting());
		const auto flying = projectiles();
		ASSERT_EQ(flying.size(), 3u);
		for (game::PlayerProjectile* projectile : flying) {
			EXPECT_EQ(projectile->get_hitbox()->player_attack_id, volley);
			EXPECT_NEAR(projectile->get_rotation(), 0.5, 1e-9);
			EXPECT_EQ(projectile->get_hitbox()->from.get(), &weapon);
			// Removed so that projectiles() finds only the three new ones in the second volley.
			projectile->queue_free();
		}
		const Timeline timeline = run_attack(weapon);
		EXPECT_NEAR(timeline.attack_ticks, 2 * 0.1 * 60, 1); // recoil out and back
	}
}

TEST_F(WeaponAttackTest, AVolleyOfNoProjectilesStillRecoils) {
	Carrier& carrier = spawn_carrier();
	auto stats = ranged_stats(400, 600);
	auto& weapon = arm<RangedWeapon>(carrier, PISTOL, stats);
	weapon.set_physics_process(false);
	// Changed after arm(), because a 0 in the stats handed in would be raised to 1 when the live
	// record is made.
	static_cast<game::RangedWeaponStats&>(*weapon.current_stats).nb_projectiles = 0; // the live record (init makes it 1)
	weapon.get_shooting_behavior()->shoot(0.0);
	EXPECT_TRUE(projectiles().empty());
	EXPECT_TRUE(weapon.is_shooting());
	tree.step(TICK);
	// The sprite moves backwards along its own x axis, so the recoil has started although nothing
	// was fired.
	EXPECT_LT(weapon.get_sprite()->get_position().x, 0.0);
	run_attack(weapon);
	EXPECT_FALSE(weapon.is_shooting());
}

TEST_F(WeaponAttackTest, ProjectileHitsAndKillsCountForTheWeaponThatFiredThem) {
	Carrier& carrier = spawn_carrier();
	auto stats = ranged_stats(400, 600);
	stats->damage = 50;
	auto armor = std::make_shared<game::Effect>();
	armor->key = "stat_armor";
	// The effect is there because kills are counted only for weapons that carry effects. Damage of
	// 50 against 10 health makes the first hit the kill, so hits and kills both come to 1.
	auto& weapon = arm<RangedWeapon>(carrier, PISTOL, stats, 0, {armor});
	Unit& enemy = spawn({.health = 10, .frozen = true}, weapon.get_global_position() + Vector2(120, 0));
	tree.step(TICK);
	// Makes the weapon ready at once. It still has to target the enemy, 120 in front of it and
	// within its range of 400, on its own.
	weapon.set_current_cooldown(0);
	for (int i = 0; i < 30 && !enemy.dead; ++i) {
		tree.step(TICK);
	}
	EXPECT_TRUE(enemy.dead);
	EXPECT_EQ(weapon.get_hit_count(1), 1);
	EXPECT_EQ(weapon.get_kill_count(1), 1);
	EXPECT_EQ(weapon.get_enemies_killed_this_wave_count(), 1);
}

} // namespace
} // namespace combat_test
