#pragma once

namespace engine {

// Turns real elapsed time into a whole number of fixed-rate steps (60 a second
// by default) and keeps the remainder for the next frame, so the fixed-rate
// update runs at the same rate whatever the frame rate is. After a stall the
// number of steps per frame is capped and the time beyond the cap is dropped,
// so the game slows down for a moment in place of spiralling into ever longer
// frames. No wall clock is read here: the caller measures and feeds the time.
class FixedStepClock {
public:
	static constexpr double DEFAULT_STEP = 1.0 / 60.0;
	static constexpr int DEFAULT_MAX_STEPS = 8;

	// A step of zero or less falls back to DEFAULT_STEP; max_steps below 1 becomes 1.
	explicit FixedStepClock(double step = DEFAULT_STEP, int max_steps = DEFAULT_MAX_STEPS);

	// Adds `elapsed` real seconds and answers how many steps to run now, at most
	// max_steps(). Negative, NaN or infinite time counts as none.
	int advance(double elapsed);
	// Forgets the remainder; for a new start after loading or unpausing.
	void reset();

	double step() const { return _step; }
	int max_steps() const { return _max_steps; }
	// Fraction of a step accumulated but not yet run, in [0, 1); for drawing between steps.
	double alpha() const { return _pending; }
	// Seconds that the cap has thrown away so far; stays 0 in a healthy run.
	double dropped_time() const { return _dropped; }

private:
	double _step;
	int _max_steps;
	double _pending = 0.0; // in steps, not seconds, so exact multiples of the step add up exactly
	double _dropped = 0.0;
};

} // namespace engine
