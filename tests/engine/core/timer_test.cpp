/*
 * Runs timers in a scene tree at a fixed 60 ticks a second and counts when they fire. It covers
 * timer nodes as well as the timers a tree creates itself, with repeating, pausing and exact tick
 * timing.
 */
#include "engine/core/timer.h"

#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr double TICK = 1.0 / 60.0;

// Steps the tree by whole ticks, so 60 frames make one second of tree time.
void run(engine::SceneTree& tree, int frames) {
	for (int i = 0; i < frames; ++i) {
		tree.step(TICK);
	}
}

} // namespace

TEST(Timer, RepeatingTimerFiresEveryPeriodWithoutDrift) {
	engine::SceneTree tree;
	auto& timer = tree.root().add_child(std::make_unique<engine::Timer>());
	timer.wait_time = 0.5;
	int fired = 0;
	timer.timeout.connect([&] { ++fired; });
	timer.start();
	// 600 ticks are 10 seconds, enough for 20 periods of 0.5. Dropping the remainder at each
	// firing, or letting rounding push one a tick late, would lose firings at the end.
	run(tree, 60 * 10);
	EXPECT_EQ(fired, 20);
}

TEST(Timer, OneShotFiresOnceAndStops) {
	engine::SceneTree tree;
	auto timer = std::make_unique<engine::Timer>();
	timer->wait_time = 0.25;
	timer->one_shot = true;
	timer->autostart = true;
	auto& added = tree.root().add_child(std::move(timer));
	int fired = 0;
	added.timeout.connect([&] { ++fired; });
	// 0.25 seconds is 15 ticks, so 14 must not be enough; the next two pass the mark.
	run(tree, 14);
	EXPECT_EQ(fired, 0);
	run(tree, 2);
	EXPECT_EQ(fired, 1);
	EXPECT_TRUE(added.is_stopped());
	run(tree, 60);
	EXPECT_EQ(fired, 1);
}

TEST(Timer, StopsWithThePauseUnlessItKeepsRunning) {
	engine::SceneTree tree;
	auto& pausable = tree.root().add_child(std::make_unique<engine::Timer>());
	auto& always = tree.root().add_child(std::make_unique<engine::Timer>());
	always.set_process_mode(engine::ProcessMode::ALWAYS);
	pausable.start(1.0);
	always.start(1.0);
	tree.set_pause(true);
	run(tree, 30);
	EXPECT_DOUBLE_EQ(pausable.get_time_left(), 1.0);
	EXPECT_NEAR(always.get_time_left(), 0.5, 1e-9);
}

TEST(SceneTreeTimer, CanIgnoreThePause) {
	engine::SceneTree tree;
	int ignoring = 0, pausable = 0;
	// The returned timer is not kept, so the tree itself has to hold it until it fires.
	tree.create_timer(0.5, true)->timeout.connect([&] { ++ignoring; });
	tree.create_timer(0.5, false)->timeout.connect([&] { ++pausable; });
	tree.set_pause(true);
	run(tree, 40);
	EXPECT_EQ(ignoring, 1);
	EXPECT_EQ(pausable, 0);
	tree.set_pause(false);
	run(tree, 40);
	EXPECT_EQ(pausable, 1);
}

// A time of a whole number of ticks fires on that tick, counted per frame or
// per physics tick, the same as a Timer node of that time.
TEST(SceneTreeTimer, FiresOnTheTickItsTimeEnds) {
	struct Case {
		double seconds;
		int tick;
	};
	// The tick is seconds * 60, as in 0.1 * 60 = 6. 0.01 seconds is shorter than one tick and
	// fires on the first.
	const Case cases[] = {{0.5, 30}, {0.1, 6}, {1.0, 60}, {0.25, 15}, {2.0, 120}, {0.01, 1}};
	for (const Case& c : cases) {
		for (bool physics : {false, true}) {
			SCOPED_TRACE(std::to_string(c.seconds) + (physics ? " physics" : " frame"));
			engine::SceneTree tree;
			// Stays 0 if the timer never fires; a firing on the first tick gives 1.
			int fired_on = 0;
			auto timer = tree.create_timer(c.seconds, true, physics);
			timer->timeout.connect([&] { fired_on = static_cast<int>(physics ? tree.get_physics_frame() : tree.get_frame()); });
			auto& node = tree.root().add_child(std::make_unique<engine::Timer>());
			node.one_shot = true;
			node.start(c.seconds);
			int node_fired_on = 0;
			node.timeout.connect([&] { node_fired_on = static_cast<int>(tree.get_frame()); });
			// The 5 spare ticks let a late firing show its actual tick in the failure.
			run(tree, c.tick + 5);
			EXPECT_EQ(fired_on, c.tick);
			EXPECT_EQ(node_fired_on, c.tick);
		}
	}
}
