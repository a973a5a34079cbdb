#include "engine/core/fixed_step_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
using engine::FixedStepClock;
constexpr double STEP = 1.0 / 60.0;
} // namespace

TEST(FixedStepClock, CarriesPartStepsOverToLaterFrames) {
	FixedStepClock clock(STEP);
	EXPECT_EQ(clock.advance(STEP * 0.4), 0);
	EXPECT_NEAR(clock.alpha(), 0.4, 1e-9);
	EXPECT_EQ(clock.advance(STEP * 0.4), 0);
	EXPECT_EQ(clock.advance(STEP * 0.4), 1);
	EXPECT_NEAR(clock.alpha(), 0.2, 1e-9);
	EXPECT_EQ(clock.advance(STEP * 2.0), 2);
	EXPECT_NEAR(clock.alpha(), 0.2, 1e-9);
}

TEST(FixedStepClock, KeepsSixtyTicksASecondAtAnyFrameRate) {
	// Ten seconds of frames must give exactly 600 ticks: rounding may not lose
	// or gain a tick over a long run, however the frame time divides the step.
	for (double fps : {30.0, 50.0, 59.94, 60.0, 75.0, 120.0, 144.0, 165.0, 240.0, 1000.0}) {
		SCOPED_TRACE(fps);
		FixedStepClock clock(STEP);
		int frames = static_cast<int>(std::round(fps * 10.0));
		int ticks = 0;
		for (int i = 0; i < frames; ++i) {
			int now = clock.advance(10.0 / frames);
			ASSERT_LE(now, clock.max_steps());
			ticks += now;
		}
		EXPECT_EQ(ticks, 600);
		EXPECT_EQ(clock.dropped_time(), 0.0);
	}
}

TEST(FixedStepClock, CapsTicksAfterAStallAndDropsTheBacklog) {
	FixedStepClock clock(STEP, 8);
	clock.advance(STEP * 0.25);
	EXPECT_EQ(clock.advance(1.0), 8);
	EXPECT_NEAR(clock.dropped_time(), 52.0 * STEP, 1e-9); // 60.25 steps were due, 8 ran, the phase stays
	EXPECT_GE(clock.alpha(), 0.0);
	EXPECT_LT(clock.alpha(), 1.0);
	EXPECT_NEAR(clock.alpha(), 0.25, 1e-9); // the phase survives, the backlog does not
	EXPECT_EQ(clock.advance(STEP), 1);      // back to normal the next frame
}

TEST(FixedStepClock, IgnoresTimeThatIsNotAPositiveNumber) {
	FixedStepClock clock(STEP);
	clock.advance(STEP * 0.5);
	for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
				 -std::numeric_limits<double>::infinity()}) {
		SCOPED_TRACE(bad);
		EXPECT_EQ(clock.advance(bad), 0);
		EXPECT_NEAR(clock.alpha(), 0.5, 1e-9);
	}
	EXPECT_EQ(clock.dropped_time(), 0.0);
}

TEST(FixedStepClock, FallsBackToSaneSettingsAndResets) {
	FixedStepClock clock(0.0, 0);
	EXPECT_EQ(clock.step(), FixedStepClock::DEFAULT_STEP);
	EXPECT_EQ(clock.max_steps(), 1);
	EXPECT_EQ(clock.advance(1.0), 1);
	clock.advance(clock.step() * 0.5);
	clock.reset();
	EXPECT_EQ(clock.alpha(), 0.0);
	EXPECT_EQ(clock.advance(clock.step() * 0.75), 0);
}
