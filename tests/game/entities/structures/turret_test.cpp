/*
 * Places turrets in a test world and checks their firing cycle: picking a target, firing partway
 * through the shoot animation, drawing a cooldown, and changing their numbers through boosts and
 * player stats. Two boost tests assemble the turret by hand because boosting has to be allowed on
 * it; the others build a stats record with turret_stats, wrap it with turret_effect and pass it to
 * place. Behaviour is then driven by direct calls or by ticks, which lets targeting, animation and
 * timers advance frame by frame. Fired shots are read back from spy.
 */
#include "tests/game/entities/structures/structure_fixture.h"

#include "game/entities/structures/turret.h"

#include <cmath>
#include <numbers>

namespace structure_test {
namespace {

using game::Turret;

class TurretTest : public StructureFixture {};

TEST_F(TurretTest, ShootAnimationSpeedsUpToFitTheCooldownUpToTheCap) {
	struct Case {
		int cooldown;
		double speed;
	};
	// The cases fit 60 / cooldown held between 1 and 3: 30 gives 2, 120 would give 0.5 and is
	// raised to 1, and 10 would give 6 and is cut to 3.
	for (const Case& c : {Case{120, 1.0}, Case{60, 1.0}, Case{30, 2.0}, Case{10, 3.0}}) {
		Turret& turret = place(*turret_effect(turret_stats(10, c.cooldown)));
		EXPECT_DOUBLE_EQ(turret.get_shooting_speed(), c.speed) << "cooldown " << c.cooldown;
		turret.queue_free();
	}
}

TEST_F(TurretTest, CooldownAtOrBelowZeroGivesTheCappedSpeedAndIsReadyAtOnce) {
	Turret& turret = place(*turret_effect(turret_stats(10, 60)));
	turret.stats->cooldown = 0; // what a derivation may leave for a live record
	// The record was changed behind the turret's back, so the speed is worked out again here. A
	// ratio with a cooldown of zero has no value, which is why the upper limit of 3 is expected.
	turret.set_shooting_speed();
	EXPECT_DOUBLE_EQ(turret.get_shooting_speed(), 3.0);
	for (int i = 0; i < 20; ++i) {
		EXPECT_DOUBLE_EQ(turret.get_next_cooldown(), 0.0);
	}
}

TEST_F(TurretTest, InstantShootDoublesTheSpeedToTheCapUntilTheNextShot) {
	Turret& turret = place(*turret_effect(turret_stats(10, 60)));
	turret.set_instant_shoot();
	EXPECT_DOUBLE_EQ(turret.get_shooting_speed(), 2.0);
	// Doubling starts from the current speed: 1 becomes 2, then 4 is cut to 3, and a further call
	// changes nothing.
	turret.set_instant_shoot();
	EXPECT_DOUBLE_EQ(turret.get_shooting_speed(), 3.0);
	turret.set_instant_shoot();
	EXPECT_DOUBLE_EQ(turret.get_shooting_speed(), 3.0);
	EXPECT_EQ(turret.get_cooldown(), 0.0);

	// One shot uses up the effect, however many times it was requested, and clears the flag that
	// asked for the reset.
	turret.shoot();
	EXPECT_DOUBLE_EQ(turret.get_shooting_speed(), 1.0);
	EXPECT_FALSE(turret.reset_shooting_speed_on_shoot);
}

TEST_F(TurretTest, NextCooldownIsDrawnAroundTheMaximumOrIsTheLongReload) {
	Turret& turret = place(*turret_effect(turret_stats(10, 60)));
	double low = 1e9;
	double high = 0.0;
	// Draws are random, so the extremes of many are compared: 60 less or plus 30 % gives 42 to 78,
	// and 400 draws should land within 6 of both ends.
	for (int i = 0; i < 400; ++i) {
		const double cooldown = turret.get_next_cooldown();
		low = std::min(low, cooldown);
		high = std::max(high, cooldown);
	}
	EXPECT_GE(low, 42.0);
	EXPECT_LE(high, 78.0);
	EXPECT_LT(low, 48.0); // the draw covers the range, not one value
	EXPECT_GT(high, 72.0);

	engine::VariantMap stats = turret_stats(10, 60);
	// Every second shot takes the long reload, which is 60 × 3 = 180 exactly, without the random
	// spread of a normal draw.
	stats["additional_cooldown_every_x_shots"] = 2;
	stats["additional_cooldown_multiplier"] = 3.0;
	Turret& reloading = place(*turret_effect(stats));
	reloading.shoot(); // 1 shot: no long reload
	EXPECT_FALSE(reloading.is_big_reload_active());
	reloading.shoot();
	EXPECT_TRUE(reloading.is_big_reload_active());
	EXPECT_FALSE(reloading.is_big_reload_active(true));
	EXPECT_DOUBLE_EQ(reloading.get_next_cooldown(), 180.0);
}

TEST_F(TurretTest, NewTurretFiresAtItsFirstTargetFromTheMuzzle) {
	Turret& turret = place(*turret_effect(), Vector2(0, 0));
	EXPECT_EQ(turret.get_node<engine::CollisionShape2D>("Range/Collision")->get_shape().radius, 400.0);
	game::Enemy& enemy = enemy_at(Vector2(200, 0));
	// Targeting needs frames to run: the enemy has to be noticed in range before the animation can
	// start.
	ticks(2);
	EXPECT_EQ(turret.get_current_target(), &enemy);
	EXPECT_TRUE(turret.is_shooting());
	ticks(31); // the shoot key sits halfway through the one-second animation
	ASSERT_EQ(spy->shots.size(), 1u);
	const SpyHooks::Shot& shot = spy->shots.front();
	EXPECT_EQ(shot.from, &turret);
	EXPECT_NEAR(shot.direction, 0.0, 1e-9); // accuracy 1: no jitter
	EXPECT_EQ(shot.position, Vector2(0, -30));
	EXPECT_EQ(shot.damage, 10);
	EXPECT_FALSE(shot.args.deferred);
	EXPECT_EQ(shot.args.from_player_index, 0);
	EXPECT_EQ(shot.args.damage_tracking_key, "item_turret");
	EXPECT_NEAR(shot.args.knockback_direction.x, 1.0, 1e-9);

	// About 73 ticks have passed by now, beyond the 60 of the animation. The shortest draw is 42
	// ticks, so the cooldown cannot have run out yet.
	ticks(40); // the animation ends: a cooldown is drawn
	EXPECT_FALSE(turret.is_shooting());
	EXPECT_GT(turret.get_cooldown(), 0.0);
}

TEST_F(TurretTest, TargetBeyondTheLiveRangeOrBelowTheMinimumIsNotShot) {
	engine::VariantMap stats = turret_stats(10, 60, 100);
	stats["min_range"] = 50;
	place(*turret_effect(stats), Vector2(0, 0));
	enemy_at(Vector2(105, 0)); // its body touches the range circle, its centre lies outside
	enemy_at(Vector2(-30, 0)); // too close
	// Long enough for a complete shoot animation, so a turret that had wrongly accepted either
	// enemy would have fired by now.
	ticks(80);
	EXPECT_TRUE(spy->shots.empty());
}

TEST_F(TurretTest, LostTargetStillFiresInTheLastDirection) {
	Turret& turret = place(*turret_effect(), Vector2(0, 0));
	game::Enemy& enemy = enemy_at(Vector2(0, 200));
	ticks(33);
	ASSERT_EQ(spy->shots.size(), 1u);
	ticks(120); // cooled down and shooting again
	ASSERT_TRUE(turret.is_shooting());
	const std::size_t before = spy->shots.size();
	// The target dies in the middle of an animation. Target and range list are emptied at once,
	// without a tick, but the animation runs on to its shoot key.
	enemy.die();
	EXPECT_EQ(turret.get_current_target(), nullptr);
	EXPECT_TRUE(turret.get_targets_in_range().empty());
	ticks(60);
	ASSERT_EQ(spy->shots.size(), before + 1);
	// The enemy stood straight along positive y, so the remembered angle is a quarter turn, pi /
	// 2.
	EXPECT_NEAR(spy->shots.back().direction, std::numbers::pi / 2, 1e-9);
	EXPECT_FALSE(turret.is_shooting());
}

TEST_F(TurretTest, BoostRaisesDamageAndAttackSpeedUntilItEnds) {
	std::unique_ptr<Turret> made = make_structure<Turret>();
	// The timer child, the boost permission and the data are all in place before the turret enters
	// the world. One second of wait_time is 60 ticks.
	auto& timer = made->add_child(std::make_unique<engine::Timer>());
	timer.set_name("BoostTimer");
	timer.wait_time = 1.0;
	made->can_be_boosted = true;
	made->player_index = 0;
	made->set_data(*turret_effect(turret_stats(10, 60)));
	Turret& turret = world->add_child(std::move(made));
	turret.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);

	game::BoostArgs boost;
	boost.damage_boost = 50;
	boost.attack_speed_boost = 50;
	boost.range_boost = 50;
	turret.boost(boost);
	// Fifty percent each way: damage 10 becomes 15, cooldown 60 drops to 30 and range 400 grows to
	// 600. The collision shape must grow as well, or targets in the added ring would go unnoticed.
	EXPECT_EQ(turret.stats->damage, 15);
	EXPECT_EQ(turret.stats->cooldown, 30);
	EXPECT_EQ(turret.stats->max_range, 600);
	EXPECT_EQ(turret.get_node<engine::CollisionShape2D>("Range/Collision")->get_shape().radius, 600.0);
	EXPECT_TRUE(turret.is_boosted);

	ticks(30);
	turret.boost(boost); // a second boost restarts the timer from the unboosted numbers saved first
	// The second boost builds on the boosted value: 15 × 1.5 = 22.5, stored as 22.
	EXPECT_EQ(turret.stats->damage, 22);
	// That is 89 ticks after the first boost, so the turret is still boosted only because the
	// timer was restarted. Two more ticks pass the 60 of the new run.
	ticks(59);
	EXPECT_TRUE(turret.is_boosted);
	ticks(2);
	EXPECT_FALSE(turret.is_boosted);
	EXPECT_EQ(turret.base_stats->damage, 10);
	EXPECT_EQ(turret.stats->damage, 10);
	EXPECT_EQ(turret.stats->cooldown, 60);
	EXPECT_EQ(turret.stats->max_range, 400);
}

TEST_F(TurretTest, BoostCutsTheRunningCooldown) {
	std::unique_ptr<Turret> made = make_structure<Turret>();
	made->can_be_boosted = true;
	made->player_index = 0;
	made->set_data(*turret_effect(turret_stats(10, 60)));
	Turret& turret = world->add_child(std::move(made));
	turret.set_cooldown(40.0);
	game::BoostArgs boost;
	boost.attack_speed_boost = 50;
	turret.boost(boost);
	EXPECT_DOUBLE_EQ(turret.get_cooldown(), 25.0); // 40 − 30 × 50 %
	turret.boost(boost);
	// The second boost halves the cooldown from 30 to 15, and half of that comes off the running
	// one: 25 − 7.5 = 17.5.
	EXPECT_DOUBLE_EQ(turret.get_cooldown(), 17.5);
	// No BoostTimer was added to this turret, so the end of the boost is called directly.
	turret.boost_ended();
	EXPECT_EQ(turret.stats->cooldown, 60);

	Turret& plain = place(*turret_effect());
	plain.boost(boost); // not boostable
	EXPECT_FALSE(plain.is_boosted);
	EXPECT_EQ(plain.stats->cooldown, 60);
}

TEST_F(TurretTest, StatsFollowTheOwnersStructureStatsOnReload) {
	Turret& turret = place(*turret_effect());
	run().get_player_effects(0)["stat_engineering"] = 5;
	// The five points of the player's stat reach the live record on this call: 10 + 5 = 15. The
	// base record keeps 10, so there is an unscaled number to derive from again.
	turret.reload_data();
	EXPECT_EQ(turret.stats->damage, 15);
	EXPECT_EQ(turret.base_stats->damage, 10);
}

} // namespace
} // namespace structure_test
