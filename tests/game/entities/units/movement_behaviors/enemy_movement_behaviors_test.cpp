/*
 * Compares what enemy movement strategies report as target and as movement with goals worked out
 * by hand. strategy() places a player and an enemy, hangs the behaviour under the enemy and binds
 * it with init; reset() clears them away so that one test can build another pair. Some strategies
 * pick their goal inside get_movement, so their tests call it before reading the target. Random
 * choice is kept out of the expected values by setting a randomization field to 0, by queueing the
 * goals, or by checking bounds over repeated draws.
 */
#include "game/entities/units/movement_behaviors/detect_target_movement_behavior.h"
#include "game/entities/units/movement_behaviors/follow_player_movement_behavior.h"
#include "game/entities/units/movement_behaviors/follow_rand_pos_around_player_movement_behavior.h"
#include "game/entities/units/movement_behaviors/go_towards_map_center_movement_behavior.h"
#include "game/entities/units/movement_behaviors/patrol_edges_of_map_movement_behavior.h"
#include "game/entities/units/movement_behaviors/stay_in_range_from_player_movement_behavior.h"
#include "game/entities/units/movement_behaviors/target_rand_pos_around_player_movement_behavior.h"
#include "game/entities/units/movement_behaviors/target_rand_pos_movement_behavior.h"
#include "game/singletons/zone_service.h"
#include "tests/game/entities/units/enemies/enemy_fixture.h"

#include <cmath>
#include <deque>

namespace enemy_test {
namespace {

using game::MovementBehavior;

// Hands out the goals it is given, in order, then the last one again.
class QueuedWander final : public game::TargetRandPosMovementBehavior {
	ENGINE_NODE(QueuedWander, game::TargetRandPosMovementBehavior)
public:
	std::deque<Vector2> goals;
	// Counts the calls, so a test can tell a goal that was kept from one that was drawn again.
	int draws = 0;
	// Needs at least one entry in goals, because front() on an empty deque is undefined. The last
	// entry is not popped, so later calls keep returning it.
	Vector2 get_new_target() override {
		++draws;
		const Vector2 goal = goals.front();
		if (goals.size() > 1) {
			goals.pop_front();
		}
		return goal;
	}
};

class EnemyMovement : public EnemyFixture {
public:
	// An enemy at `at` whose target is a player at `player_at`, with the
	// strategy under test as a child, bound and ready.
	template <class B>
	B& strategy(Vector2 at, Vector2 player_at, std::unique_ptr<B> made = nullptr) {
		spawn_player(player_at);
		Enemy& enemy = spawn_enemy({}, at);
		owner = &enemy;
		// A behaviour that needs other field values has to be passed in ready-made, because init
		// runs below, before the caller gets the reference back.
		if (!made) {
			made = std::make_unique<B>();
		}
		made->set_name("Strategy");
		B& behavior = enemy.add_child(std::move(made));
		behavior.init(enemy);
		return behavior;
	}

	// queue_free only marks the enemy, and the step at the end carries the freeing out. Emptying
	// players leaves the next strategy() with its own player as the first entry, the one that
	// tests read by index 0.
	void reset() {
		if (owner) {
			owner->queue_free();
		}
		owner = nullptr;
		players->clear();
		tree.step(TICK);
	}

	Enemy* owner = nullptr;
};

TEST_F(EnemyMovement, FixedGoalsOnATableOfPositions) {
	// The map centre is half of this: (2000, 1000) gives the goal (1000, 500) in the table.
	game::ZoneService::get().current_zone_max_position = Vector2(2000, 1000);
	struct Case {
		const char* name;
		Vector2 at;
		Vector2 player;
		// A factory instead of a finished behaviour: the enemy and player of a case may only be
		// created inside the loop, after the previous case was reset.
		std::function<MovementBehavior&(EnemyMovement&, Vector2, Vector2)> make;
		Vector2 goal;
	};
	const Case cases[] = {
			{"follow", {0, 0}, {300, 40},
					[](EnemyMovement& f, Vector2 a, Vector2 p) -> MovementBehavior& {
						return f.strategy<game::FollowPlayerMovementBehavior>(a, p);
					},
					{300, 40}},
			{"map centre", {100, 100}, {300, 40},
					[](EnemyMovement& f, Vector2 a, Vector2 p) -> MovementBehavior& {
						return f.strategy<game::GoTowardsMapCenterMovementBehavior>(a, p);
					},
					{1000, 500}},
			{"stay in range", {500, 0}, {0, 0},
					[](EnemyMovement& f, Vector2 a, Vector2 p) -> MovementBehavior& {
						auto made = std::make_unique<game::StayInRangeFromPlayerMovementBehavior>();
						// Without randomization the distance kept is the default of 300. From
						// (500, 0) with the player at the origin, the goal is (300, 0), on the
						// line between them.
						made->target_range_randomization = 0;
						return f.strategy(a, p, std::move(made));
					},
					{300, 0}},
			{"stay in range from the other side", {0, -50}, {0, 400},
					[](EnemyMovement& f, Vector2 a, Vector2 p) -> MovementBehavior& {
						auto made = std::make_unique<game::StayInRangeFromPlayerMovementBehavior>();
						// Here the enemy is 450 away, at y = -50 with the player at y = 400. The
						// goal stays on the enemy's side of the player: 400 - 300 = 100.
						made->target_range_randomization = 0;
						return f.strategy(a, p, std::move(made));
					},
					{0, 100}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		MovementBehavior& behavior = c.make(*this, c.at, c.player);
		ASSERT_TRUE(behavior.get_target_position().has_value());
		EXPECT_NEAR(behavior.get_target_position()->x, c.goal.x, 1e-9);
		EXPECT_NEAR(behavior.get_target_position()->y, c.goal.y, 1e-9);
		const Vector2 way = behavior.get_movement();
		// The movement is the whole way to the goal, not a unit vector: from (100, 100) to the map
		// centre it is (900, 400).
		EXPECT_NEAR(way.x, c.goal.x - c.at.x, 1e-9);
		EXPECT_NEAR(way.y, c.goal.y - c.at.y, 1e-9);
		reset();
	}
}

TEST_F(EnemyMovement, KeepingADistanceOrAnOffsetStandsStillOnceThere) {
	auto stay = std::make_unique<game::StayInRangeFromPlayerMovementBehavior>();
	stay->target_range_randomization = 0;
	// At 305 the enemy is still 5 px outside the distance of 300, yet it stands still: close
	// enough counts as there, which keeps it from jittering around the exact point.
	EXPECT_EQ(strategy(Vector2(305, 0), Vector2(), std::move(stay)).get_movement(), Vector2());
	reset();
	auto around = std::make_unique<game::FollowRandPosAroundPlayerMovementBehavior>();
	around->range_around_player = 100;
	// Puts the offset on the circle itself instead of anywhere inside it, so its length can be
	// checked against exactly 100.
	around->allow_within = false;
	auto& follow = strategy(Vector2(), Vector2(500, 500), std::move(around));
	EXPECT_NEAR(follow.get_offset().length(), 100.0, 1e-9);
	EXPECT_EQ(*follow.get_target_position(), Vector2(500, 500) + follow.get_offset());
}

TEST_F(EnemyMovement, AGoneTargetMeansNoMovement) {
	auto& follow = strategy<game::FollowPlayerMovementBehavior>(Vector2(10, 10), Vector2(300, 0));
	Unit* player = (*players)[0].get();
	player->queue_free();
	// The player is gone only after this step; until then queue_free has merely marked it.
	tree.step(TICK);
	EXPECT_EQ(follow.get_movement(), Vector2());
	// Without a target the goal falls back to the enemy's own position, which is why the movement
	// comes out as zero.
	EXPECT_NEAR(follow.get_target_position()->distance_to(owner->get_global_position()), 0.0, 1e-9);
}

TEST_F(EnemyMovement, AWandererOnItsGoalDrawsAnotherOnTheNextUpdate) {
	auto made = std::make_unique<QueuedWander>();
	// The first goal equals the enemy's spawn point, so it counts as reached as soon as it is
	// drawn.
	made->goals = {Vector2(40, 40), Vector2(400, 40)};
	QueuedWander& wander = strategy(Vector2(40, 40), Vector2(1000, 0), std::move(made));
	EXPECT_EQ(wander.get_target_position(), Vector2()); // no goal before the first update
	EXPECT_EQ(wander.get_movement(), Vector2());         // drew the spawn point itself
	EXPECT_EQ(wander.draws, 1);
	EXPECT_EQ(wander.get_movement(), Vector2(360, 0)); // on its goal: drew again
	EXPECT_EQ(wander.draws, 2);
	// No tick has run, so the enemy is still at (40, 40), 360 px short of its goal; the goal is
	// kept and draws stays at 2.
	EXPECT_EQ(wander.get_movement(), Vector2(360, 0));
	EXPECT_EQ(wander.draws, 2);
}

TEST_F(EnemyMovement, WanderingGoalsStayWithinTheirAreas) {
	auto& wander = strategy<game::TargetRandPosMovementBehavior>(Vector2(), Vector2(1000, 0));
	for (int i = 0; i < 50; ++i) {
		const Vector2 goal = wander.get_new_target();
		EXPECT_TRUE(goal.x >= -5000 && goal.x <= 5000 && goal.y >= -5000 && goal.y <= 5000);
	}
	reset();
	auto around = std::make_unique<game::TargetRandPosAroundPlayerMovementBehavior>();
	around->range_around_player = 100;
	around->range_randomization = 0;
	// With the player at x = 4950 and a range of 100, goals could reach x = 5050, past the edge of
	// the map at 5000. That makes the upper limit below a real test of the clamping.
	auto& near = strategy(Vector2(), Vector2(4950, 0), std::move(around));
	for (int i = 0; i < 50; ++i) {
		const Vector2 goal = near.get_new_target();
		EXPECT_LE(std::abs(goal.y), 100.0);
		EXPECT_GE(goal.x, 4850.0);
		EXPECT_LE(goal.x, 5000.0); // limited to the movement bounds
	}
	reset();
	auto patrol = std::make_unique<game::PatrolEdgesOfMapMovementBehavior>();
	patrol->edge_randomization = 0;
	// The enemy starts 100 px from the left edge, so that is the edge whose band the goals are
	// drawn from.
	auto& edge = strategy(Vector2(-4900, 0), Vector2(), std::move(patrol));
	EXPECT_EQ(edge.get_band_depth(), 300);
	for (int i = 0; i < 50; ++i) {
		const Vector2 goal = edge.get_new_target();
		// Goals keep 32 px off the border and stay inside the 300 px band: x lies between -4968
		// and -4700.
		EXPECT_GE(goal.x, -5000.0 + 32.0);
		EXPECT_LE(goal.x, -5000.0 + 300.0); // along the left edge
	}
}

TEST_F(EnemyMovement, AGoalAroundThePlayerIsRenewedEveryPeriodReachedOrNot) {
	auto made = std::make_unique<game::TargetRandPosAroundPlayerMovementBehavior>();
	made->update_every_x_frames = 60;
	made->range_around_player = 300;
	auto& around = strategy(Vector2(), Vector2(2000, 0), std::move(made));
	// The first call draws a goal; the dereference on the next line needs one to be there.
	around.get_movement();
	const Vector2 first = *around.get_target_position();
	// One tick short of the period of 60, so the goal must still be the first one.
	ticks(59);
	EXPECT_EQ(*around.get_target_position(), first);
	ticks(1);
	EXPECT_NE(*around.get_target_position(), first);
}

TEST_F(EnemyMovement, DetectionAtExactlyTheRangeFiresOnceAndAddsTheBonusOnce) {
	// The speed setting scales the bonus too: 200 * 0.5 = 100, the value expected of bonus_speed
	// below.
	run().current_run_accessibility_settings.speed = 0.5;
	auto made = std::make_unique<game::DetectTargetMovementBehavior>();
	made->detection_range = 300;
	made->speed_bonus_on_target_detection = 200;
	// The two inner behaviours are told apart by their names, and both are in place before
	// strategy() calls init.
	made->add_child(std::make_unique<game::FollowPlayerMovementBehavior>())
			.set_name("MovementBehaviorBeforeTargetDetection");
	auto stay = std::make_unique<game::StayInRangeFromPlayerMovementBehavior>();
	stay->target_range_randomization = 0;
	stay->target_range = 100;
	made->add_child(std::move(stay)).set_name("MovementBehaviorAfterTargetDetection");
	// The player starts 1 px outside the detection range of 300, then moves to exactly 300, which
	// already counts as detected.
	auto& detect = strategy(Vector2(0, 0), Vector2(301, 0), std::move(made));
	int detected = 0;
	detect.detected_player.connect([&detected] { ++detected; });
	EXPECT_EQ(detect.get_movement(), Vector2(301, 0)); // following, not yet detected
	(*players)[0].get()->set_position(Vector2(300, 0));
	EXPECT_EQ(detect.get_movement(), Vector2(200, 0)); // detected: keeps 100 px away
	// A further update inside the range, to show that neither the signal nor the bonus is
	// repeated.
	detect.get_movement();
	EXPECT_EQ(detected, 1);
	EXPECT_EQ(owner->bonus_speed, 100);
	// Losing the detection brings the first behaviour back but does not take the speed bonus away.
	detect.set_detected(false);
	EXPECT_EQ(detect.get_behavior_in_force()->get_name(), "MovementBehaviorBeforeTargetDetection");
	EXPECT_EQ(owner->bonus_speed, 100);
}

} // namespace
} // namespace enemy_test
