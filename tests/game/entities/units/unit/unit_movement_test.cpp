/*
 * Checks how a unit turns speed, slows, pushes, pulls and goals into movement, and how armour,
 * burn period and random speed are derived when it spawns. Most tests set fields on a spawned unit
 * or its ScriptedMovement, step the tree, and compare position or stored velocity with hand-worked
 * numbers. Run data that affects spawning, such as the wave or player effects, has to be set
 * before spawn. The pull and piercing tests call the calculating methods directly.
 */
#include "tests/game/entities/units/unit/unit_fixture.h"

#include "game/effect_behaviors/player_effect_behavior.h"

#include <cmath>

namespace unit_test {
namespace {

using UnitMovement = UnitFixture;

TEST_F(UnitMovement, MoveSpeedAddsTheDecayingSpeedAndNeverGoesBelowZero) {
	Unit& unit = spawn({.speed = 300});
	unit.decaying_bonus_speed = -250;
	EXPECT_DOUBLE_EQ(unit.get_move_speed(), 50.0);
	// 300 - 400 would be -100, which would send the unit backwards, so the sum stops at 0.
	unit.decaying_bonus_speed = -400;
	EXPECT_DOUBLE_EQ(unit.get_move_speed(), 0.0);
	unit.decaying_bonus_speed = 0;
	unit.bonus_speed = 100;
	EXPECT_DOUBLE_EQ(unit.get_move_speed(), 400.0);
}

TEST_F(UnitMovement, SlowsAreCappedAndFadeBackFiveATick) {
	Unit& unit = spawn({.speed = 300});
	int removed = 0;
	unit.speed_removed.connect([&removed](Unit*) { ++removed; });
	unit.decaying_bonus_speed = -100;
	// The limit is judged on the slow already in place: 45 % of 300 is 135, and -100 is still
	// below that, so the full -60 counts.
	unit.add_decaying_speed(-60);
	EXPECT_DOUBLE_EQ(unit.decaying_bonus_speed, -160.0);
	// Now -160 is past 135, so 60 / 20 = 3 is all that is added.
	unit.add_decaying_speed(-60); // past 45 %: a twentieth
	EXPECT_DOUBLE_EQ(unit.decaying_bonus_speed, -163.0);
	// The false keeps speed_removed quiet, so the count stays at the two earlier slows.
	unit.add_decaying_speed(-60, false);
	EXPECT_EQ(removed, 2);
	// 70 % of 300 is 210, so this value is just past the limit.
	unit.decaying_bonus_speed = -211;
	unit.add_decaying_speed(-60);
	unit.add_decaying_speed(+60); // past 70 %: bursts are ignored too
	EXPECT_DOUBLE_EQ(unit.decaying_bonus_speed, -211.0);

	unit.decaying_bonus_speed = -163;
	// Ten ticks give back 10 x 5 = 50.
	ticks(10);
	EXPECT_DOUBLE_EQ(unit.decaying_bonus_speed, -113.0);

	unit.decaying_bonus_speed = 0;
	// From zero the slow counts in full, but the result is held at 90 % of the speed: 300 x 0.9 =
	// 270.
	unit.add_decaying_speed(-500);
	EXPECT_DOUBLE_EQ(unit.decaying_bonus_speed, -270.0);

	// Less than one step of 5 is left, so the fade must stop at 0 and not swing to -2.
	unit.decaying_bonus_speed = 3;
	ticks(5);
	EXPECT_DOUBLE_EQ(unit.decaying_bonus_speed, 0.0);
}

TEST_F(UnitMovement, APushDecaysByATenthEachTickAndResistanceScalesIt) {
	Unit& unit = spawn({.knockback_resistance = 0.5});
	unit.knockback_vector = Vector2(10, 0);
	// The unit's own speed is 0, so the push is all there is: 10 x 100 x 0.5 = 500, then the push
	// shrinks to 9 and 8.1, giving 450 and 405.
	const double expected[] = {500.0, 450.0, 405.0};
	for (double speed : expected) {
		SCOPED_TRACE(speed);
		const double before = unit.get_position().x;
		tree.step(TICK);
		EXPECT_NEAR(unit.get_stored_velocity().x, speed, 1e-9);
		EXPECT_NEAR(unit.get_position().x - before, speed * TICK, 1e-6); // the body really moved
	}
}

TEST_F(UnitMovement, PiercingCancelsResistanceUpToItsValue) {
	// Piercing lowers the resistance from 0.5 to 0.2, so 10 x 0.8 = 8 should get through. The unit
	// will still apply its 0.5 later, hence 8 / 0.5 = 16.
	EXPECT_DOUBLE_EQ(Unit::get_increased_piercing_knockback_amount(10, 0.3, 0.5), 16.0);
	// At full resistance the same division would be by zero, so the amount comes back unchanged.
	EXPECT_DOUBLE_EQ(Unit::get_increased_piercing_knockback_amount(10, 0.3, 1.0), 10.0);
	Unit& unit = spawn({.knockback_resistance = 1.0});
	unit.knockback_vector = Vector2(10, 0);
	tree.step(TICK);
	EXPECT_EQ(unit.get_stored_velocity(), Vector2());
}

TEST_F(UnitMovement, AGoalOnThisStepsPathIsLandedOnExactly) {
	struct Case {
		const char* name;
		double frozen_target_x; // 3 px ahead or behind, moving 5 px a step
		bool lands;
	};
	// Both goals are 3 px away, closer than one step, so distance alone cannot decide: the goal
	// must also lie in the direction of travel.
	const Case cases[] = {{"ahead", 3.0, true}, {"behind", -3.0, false}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Unit& unit = spawn({.speed = 300}, Vector2(1000, 0));
		ScriptedMovement& movement = movement_of(unit);
		movement.movement = Vector2(1, 0);
		movement.target = Vector2(1000 + c.frozen_target_x, 0);
		tree.step(TICK);
		if (c.lands) {
			EXPECT_EQ(unit.get_position(), Vector2(1003, 0));
			EXPECT_EQ(unit.linear_velocity, Vector2());
		} else {
			EXPECT_NEAR(unit.get_position().x, 1005.0, 1e-9);
		}
		// The unit is gone after the next tick, so the second case starts from the same spot with
		// nothing in its way.
		unit.queue_free();
		tree.step(TICK);
	}
}

TEST_F(UnitMovement, AFarGoalOrAMoveLockKeepsTheFullVelocity) {
	Unit& unit = spawn({.speed = 300});
	ScriptedMovement& movement = movement_of(unit);
	movement.movement = Vector2(1, 0);
	movement.target = Vector2(50, 0);
	tree.step(TICK);
	EXPECT_NEAR(unit.get_position().x, 5.0, 1e-9);
	unit.set_current_movement(Vector2(1, 0));
	unit.set_move_locked(true);
	movement.movement = Vector2(-1, 0);
	// From x = 5 this goal is within the next step to the right, so only the lock explains passing
	// it and reaching 10.
	movement.target = Vector2(7, 0);
	tree.step(TICK);
	EXPECT_NEAR(unit.get_position().x, 10.0, 1e-9); // locked: no stop, the old direction
}

TEST_F(UnitMovement, FacingFollowsTheHorizontalMovementOnly) {
	Unit& unit = spawn({.speed = 60});
	ScriptedMovement& movement = movement_of(unit);
	movement.movement = Vector2(-1, 0);
	tree.step(TICK);
	EXPECT_EQ(unit.get_direction(), -1);
	// With no horizontal part there is nothing to choose a side from, so the last facing stays.
	movement.movement = Vector2(0, 1);
	tree.step(TICK);
	EXPECT_EQ(unit.get_direction(), -1);
	movement.movement = Vector2(1, 1);
	tree.step(TICK);
	EXPECT_EQ(unit.get_direction(), 1);
}

// Counts the distance its player reports moving.
class MoveCounter final : public game::PlayerEffectBehavior {
	ENGINE_NODE(MoveCounter, game::PlayerEffectBehavior)
public:
	Vector2 total;
	void on_moved(Vector2 delta_position) override { total += delta_position; }
};

TEST_F(UnitMovement, AFrozenBodyMovesItselfAndReportsTheDistance) {
	Unit& unit = spawn({.speed = 60, .frozen = true});
	auto& counter = unit.get_effect_behaviors()->add_child(std::make_unique<MoveCounter>());
	counter.init(unit, 0);
	movement_of(unit).movement = Vector2(1, 0);
	ticks(3);
	EXPECT_NEAR(unit.get_position().x, 3.0, 1e-6);
	EXPECT_NEAR(counter.total.x, 3.0, 1e-6);
	unit.set_can_move(false);
	tree.step(TICK);
	EXPECT_NEAR(counter.total.x, 3.0, 1e-6);
}

// Counts the contact-damage hook of a long pull.
class PulledUnit final : public Unit {
	ENGINE_NODE(PulledUnit, Unit)
public:
	int modifier_calls = 0;
	// Replaces the base class's work with a count.
	void set_hitbox_damage_modifier() override { ++modifier_calls; }
};

TEST_F(UnitMovement, APullStopsShortOfTheAttackerAndGivesABurst) {
	Unit& player = spawn_player(Vector2(0, 0));
	PulledUnit& unit = spawn<PulledUnit>({.speed = 0}, Vector2(500, 0));
	player.get_hurtbox()->set_radius(10);
	unit.get_hurtbox()->set_radius(10);
	auto hitbox = make_hitbox(1);
	hitbox->knockback_amount = -30;
	// room = 500 - (10 + 10 + 0 + 0 + 150) = 330: above 200, and 30 x 100 / 6 = 500 exceeds it.
	const double amount = unit.get_knockback_amount_based_on_distance_to_attacker(-30, *hitbox, player);
	// A push of n covers n x 100 / 60 px in its first tick and, losing a tenth each tick, ten
	// times that in all: n x 100 / 6. Solving for 330 px gives 330 x 6 / 100 = 19.8.
	EXPECT_NEAR(amount, -19.8, 1e-9);
	EXPECT_DOUBLE_EQ(unit.decaying_bonus_speed, 19.0);
	EXPECT_EQ(unit.modifier_calls, 1);

	// Close by the pull is left as it is and the hook stays quiet.
	unit.set_position(Vector2(300, 0)); // room = 300 - (20 + 100) = 180; 1 x 100 / 6 fits
	EXPECT_DOUBLE_EQ(unit.get_knockback_amount_based_on_distance_to_attacker(-1, *hitbox, player), -1.0);
	EXPECT_EQ(unit.modifier_calls, 1);
}

TEST_F(UnitMovement, ArmourGrowsEachWaveAndRoundsHalvesAwayFromZero) {
	run().current_wave = 2;
	Unit& unit = spawn({.armor = 1, .armor_increase_each_wave = 0.5});
	EXPECT_EQ(unit.current_stats.armor, 2);
	EXPECT_EQ(unit.max_stats.armor, 2);
	unit.reset_armor_stat(-50); // 1.5 x 0.5 = 0.75
	EXPECT_EQ(unit.current_stats.armor, 1);
}

TEST_F(UnitMovement, BurnPeriodScalesWithEveryPlayersEffectsDownToATenth) {
	run().set_player_count(2);
	run().get_player_effects(0)["burning_cooldown_reduction"] = 50;
	run().get_player_effects(1)["burning_cooldown_reduction"] = 45;
	Unit& fast = spawn({.burning_period = 1.0});
	// The reductions of both players add up to 95 %, which would leave 0.05 s, so the floor of a
	// tenth applies.
	EXPECT_DOUBLE_EQ(fast.get_burning_timer()->get_wait_time(), 0.1);
	run().get_player_effects(1)["burning_cooldown_reduction"] = 0;
	run().get_player_effects(1)["burning_cooldown_increase"] = 20;
	Unit& slow = spawn({.burning_period = 1.0});
	// Increase and reduction are summed before scaling: 1 - 0.50 + 0.20 = 0.7, where multiplying
	// them would give 0.6.
	EXPECT_DOUBLE_EQ(slow.get_burning_timer()->get_wait_time(), 0.7);
}

TEST_F(UnitMovement, TheSpeedOffsetIsDrawnOnceWithinItsRange) {
	Unit& unit = spawn({.speed = 100, .speed_randomization = 20});
	const int offset = unit.get_speed_rand_value();
	EXPECT_GE(offset, -20);
	EXPECT_LE(offset, 20);
	EXPECT_EQ(unit.current_stats.speed, 100 + offset);
	// Resetting the speed must reuse the stored offset; a new draw would change the unit's speed
	// in mid-life.
	unit.reset_speed_stat(0);
	EXPECT_EQ(unit.get_speed_rand_value(), offset);
}

} // namespace
} // namespace unit_test
