/*
 * Checks an enemy attack that winds up, locks its owner's movement and dashes at the player, then
 * gives back what it changed. The fixture spawns a player and a charger, and the tests reach the
 * behaviour through the enemy's child node. Some call shoot or start_shoot directly to isolate
 * cooldown and mass; others clear the cooldown and step the tree so that the animation drives the
 * attack. Mass, bonus speed, move lock and idle speed live on the enemy, so they have to be
 * restored when the dash ends.
 */
#include "game/entities/units/enemies/attack_behaviors/charging_attack_behavior.h"

#include "tests/game/entities/units/enemies/enemy_fixture.h"

#include "engine/core/animation_player.h"

#include <cmath>

namespace enemy_test {
namespace {

using game::ChargingAttackBehavior;

// Its helpers return references to nodes owned by the world, which are valid only until the enemy
// is freed.
class ChargingAttack : public EnemyFixture {
protected:
	// A charger of scene mass 2 aiming at a player `distance` px to its right.
	Enemy& spawn_charger(double distance, std::unique_ptr<ChargingAttackBehavior> charge = nullptr) {
		spawn_player(Vector2(distance, 0));
		if (!charge) {
			charge = std::make_unique<ChargingAttackBehavior>();
		}
		std::unique_ptr<Enemy> made = make_enemy({.speed = 100}, std::move(charge));
		// Set before the enemy joins the world, so 2 is the mass that later has to come back.
		made->set_mass(2.0);
		Enemy& enemy = world->add_child(std::move(made));
		enemy.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
		return enemy;
	}

	ChargingAttackBehavior& charge_of(Enemy& enemy) {
		return *enemy.get_node<ChargingAttackBehavior>("AttackBehavior");
	}

	std::string playing(Enemy& enemy) { return enemy.get_animation_player()->get_current_animation(); }
};

TEST_F(ChargingAttack, CooldownsAreDrawnWithinTheirRandomisationAndNeverBelowOne) {
	struct Case {
		double cooldown;
		double low;
		double high;
	};
	// A cooldown of 5 with a spread of 10 could reach −5; the floor lifts the low end to 1, while
	// the high end stays 5 + 10 = 15.
	const Case cases[] = {{60, 50, 70}, {5, 1, 15}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.cooldown);
		double seen_low = 1e9;
		double seen_high = -1e9;
		for (int i = 0; i < 2000; ++i) {
			const double drawn = AttackBehavior::draw_cooldown(c.cooldown, 10);
			ASSERT_GE(drawn, c.low);
			ASSERT_LE(drawn, c.high);
			seen_low = std::min(seen_low, drawn);
			seen_high = std::max(seen_high, drawn);
		}
		// With 2000 draws, values within 1 of both limits should turn up, which shows that the
		// whole range is used.
		EXPECT_LT(seen_low, c.low + 1.0);
		EXPECT_GT(seen_high, c.high - 1.0);
	}
}

TEST_F(ChargingAttack, EveryThirdDashTakesTheLongCooldownPlusTheDash) {
	auto made = std::make_unique<ChargingAttackBehavior>();
	made->long_cooldown_every_x_shoots = 3;
	made->long_cooldown = 200;
	made->charge_duration = 0.5;
	Enemy& enemy = spawn_charger(100, std::move(made));
	ChargingAttackBehavior& charge = charge_of(enemy);
	int long_ones = 0;
	charge.entered_long_cooldown.connect([&long_ones] { ++long_ones; });
	for (int dash = 1; dash <= 4; ++dash) {
		SCOPED_TRACE(dash);
		charge.shoot();
		if (dash == 3) {
			// The half-second dash counts as 30 ticks on top of the cooldown. The long cooldown
			// has no random part, whereas the normal one is 60 give or take 10.
			EXPECT_DOUBLE_EQ(charge.get_current_cd(), 200.0 + 30.0);
		} else {
			EXPECT_GE(charge.get_current_cd(), 50.0 + 30.0);
			EXPECT_LE(charge.get_current_cd(), 70.0 + 30.0);
		}
	}
	EXPECT_EQ(long_ones, 1);
	// The third dash set the count back to zero, so the fourth leaves it at one.
	EXPECT_EQ(charge.get_shots_taken(), 1);
}

TEST_F(ChargingAttack, TheRandomOffsetSizeFollowsTheRange) {
	const std::pair<int, int> cases[] = {{300, 60}, {4000, 600}};
	for (const auto& [range, size] : cases) {
		ChargingAttackBehavior charge;
		// The size depends on max_range alone, so a behaviour without an owner is enough. It does
		// not grow in proportion: 4000 would then give 800, not 600.
		charge.max_range = range;
		EXPECT_EQ(charge.get_rand_target_size(), size) << range;
	}
}

TEST_F(ChargingAttack, ATargetIsInRangeByItsWholePixels) {
	// The fraction is dropped before comparing: 300.9 counts as 300 and is in range, 301 is not.
	const std::pair<double, bool> cases[] = {{300.9, true}, {301.0, false}};
	for (const auto& [distance, in_range] : cases) {
		SCOPED_TRACE(distance);
		Enemy& enemy = spawn_charger(distance);
		charge_of(enemy).set_current_cd(0);
		tree.step(TICK);
		EXPECT_EQ(playing(enemy) == "shoot", in_range);
		// Freeing waits for the tree to step, and the player list must be emptied so that the next
		// case has only its own player to aim at.
		enemy.queue_free();
		players->clear();
		tree.step(TICK);
	}
}

TEST_F(ChargingAttack, TheDashIsHeavyFastLockedAndPutsTheSceneMassBack) {
	run().current_run_accessibility_settings.speed = 0.5;
	Enemy& enemy = spawn_charger(200);
	ChargingAttackBehavior& charge = charge_of(enemy);
	int unlocked = 0;
	charge.move_unlocked.connect([&unlocked] { ++unlocked; });
	charge.set_current_cd(0);
	tree.step(TICK); // the animation starts: its start point
	EXPECT_FALSE(enemy.can_move());
	// Five times the scene mass of 2, already applied during the wind-up.
	EXPECT_DOUBLE_EQ(enemy.get_mass(), 10.0);
	ticks(15); // its firing point
	EXPECT_TRUE(enemy.is_move_locked());
	EXPECT_EQ(enemy.bonus_speed, 250);
	// The full offset to the player, not a unit vector. It is still 200 because the charger stood
	// still while winding up.
	EXPECT_EQ(charge.get_charge_direction(), Vector2(200, 0));
	EXPECT_GT(enemy.get_position().x, 0.0);
	ticks(40); // the animation ends while dashing: the idle runs twice as fast
	EXPECT_DOUBLE_EQ(enemy.get_animation_player()->get_speed_scale(), 2.0 * enemy.get_idle_playback_speed());
	ticks(30);
	// By now the dash is over: the unlock is signalled once and speed, lock, mass and idle
	// playback are all back to normal.
	EXPECT_EQ(unlocked, 1);
	EXPECT_EQ(enemy.bonus_speed, 0);
	EXPECT_FALSE(enemy.is_move_locked());
	EXPECT_DOUBLE_EQ(enemy.get_mass(), 2.0);
	EXPECT_DOUBLE_EQ(enemy.get_animation_player()->get_speed_scale(), enemy.get_idle_playback_speed());
}

TEST_F(ChargingAttack, AnInterruptedWindUpNeverCompoundsTheMass) {
	Enemy& enemy = spawn_charger(200);
	ChargingAttackBehavior& charge = charge_of(enemy);
	charge.start_shoot();
	// A second wind-up without a finished dash must not multiply again: 2 becomes 10, not 50.
	charge.start_shoot();
	EXPECT_DOUBLE_EQ(enemy.get_mass(), 10.0);
	enemy.set_current_attack_behavior(nullptr); // a phase takes its place
	EXPECT_DOUBLE_EQ(enemy.get_mass(), 2.0);
	enemy.set_current_attack_behavior(&charge);
	charge.start_shoot();
	// Death during the wind-up is another way out that skips the end of the dash, so the mass has
	// to be restored here too.
	enemy.die();
	EXPECT_DOUBLE_EQ(enemy.get_mass(), 2.0);
}

TEST_F(ChargingAttack, ACharmedOwnerIdlesAtItsOwnSpeedAfterTheDash) {
	Enemy& enemy = spawn_charger(200);
	// With this animation name the doubled idle speed seen in the plain dash is not used.
	enemy.shoot_animation_name = "shoot_charmed";
	charge_of(enemy).set_current_cd(0);
	ticks(31);
	EXPECT_EQ(playing(enemy), "idle");
	EXPECT_DOUBLE_EQ(enemy.get_animation_player()->get_speed_scale(), enemy.get_idle_playback_speed());
}

} // namespace
} // namespace enemy_test
