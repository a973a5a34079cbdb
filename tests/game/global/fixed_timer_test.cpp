/*
 * Checks a timer that is moved by hand with time steps: try_advance only adds time, while try_loop
 * also takes out whole periods and returns their number. Both work only while the timer is started
 * and not paused.
 */
#include "game/global/fixed_timer.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace {

using game::FixedTimer;

TEST(FixedTimer, NewTimerIsStoppedAndCountsNothing) {
	FixedTimer timer;
	EXPECT_TRUE(timer.is_stopped());
	timer.try_advance(5.0);
	EXPECT_DOUBLE_EQ(timer.elapsed, 0.0);
	EXPECT_EQ(timer.try_loop(5.0), 0);
	EXPECT_FALSE(timer.completed());
}

TEST(FixedTimer, LoopReportsEveryWholePeriodOfOneStepAndKeepsTheRest) {
	FixedTimer timer(1.0);
	timer.start();
	// 2.5 holds two periods of 1.0 and leaves 0.5; the next 0.5 completes exactly one more.
	EXPECT_EQ(timer.try_loop(2.5), 2);
	EXPECT_DOUBLE_EQ(timer.elapsed, 0.5);
	EXPECT_EQ(timer.try_loop(0.5), 1);
	EXPECT_DOUBLE_EQ(timer.elapsed, 0.0);
	EXPECT_EQ(timer.try_loop(0.25), 0);
	EXPECT_FALSE(timer.is_stopped());
}

TEST(FixedTimer, PeriodsThatDivideBadlyInBinaryAreNotLost) {
	FixedTimer timer(0.3);
	timer.start();
	EXPECT_EQ(timer.try_loop(0.9), 3); // 0.9 / 0.3 is 2.999... in doubles
	EXPECT_LT(timer.elapsed, 0.3);

	FixedTimer ticks(1.0 / 60.0);
	ticks.start();
	int total = 0;
	for (int i = 0; i < 600; ++i) {
		total += ticks.try_loop(1.0 / 60.0);
	}
	// Rounding may leave the last period just short, so one of the 600 may still be pending.
	EXPECT_GE(total, 599);
	EXPECT_LE(total, 600);
}

TEST(FixedTimer, StoppedTimerReportsNoPeriodsEvenWhenItHadCompleted) {
	FixedTimer timer(1.0);
	timer.start();
	timer.try_advance(3.0);
	timer.stop();
	EXPECT_TRUE(timer.completed()); // completion is read whether running or not
	EXPECT_EQ(timer.try_loop(1.0), 0);
	EXPECT_DOUBLE_EQ(timer.elapsed, 3.0); // stop keeps the count
	timer.start();
	EXPECT_DOUBLE_EQ(timer.elapsed, 0.0);
}

TEST(FixedTimer, PausedTimerNeitherCountsNorCompletesAndResumes) {
	FixedTimer timer(1.0);
	timer.start();
	timer.try_advance(0.75);
	timer.paused = true;
	// Would bring 0.75 to 1.75 if it were counted.
	timer.try_advance(1.0);
	EXPECT_EQ(timer.try_loop(1.0), 0);
	EXPECT_FALSE(timer.completed());
	timer.paused = false;
	timer.try_advance(0.25);
	EXPECT_TRUE(timer.completed());
	// A step of zero adds no time but still collects the period that try_advance had filled.
	EXPECT_EQ(timer.try_loop(0.0), 1);
}

TEST(FixedTimer, PeriodIsAlwaysAboveZero) {
	engine::LogCapture log;
	FixedTimer zero(0.0);
	// The constructor replaces a bad period with 1.0, whereas the setter below keeps the previous
	// one.
	EXPECT_DOUBLE_EQ(zero.get_wait_time(), 1.0);
	FixedTimer timer(2.0);
	timer.set_wait_time(-1.0);
	EXPECT_DOUBLE_EQ(timer.get_wait_time(), 2.0);
	EXPECT_TRUE(log.contains("not above 0"));
}

} // namespace
