#pragma once

namespace game {

// A timer its owner advances by hand with the time that passed (a fixed-rate
// step, a frame), instead of an engine timer that runs by itself. It counts
// exactly what it is given, can report several whole periods in one step and
// keeps the remainder. A plain value owned by whoever advances it.
//
// A new timer is stopped: nothing counts until `start()`. A stopped or
// paused timer adds nothing and reports no periods.
class FixedTimer {
public:
	static constexpr double DEFAULT_WAIT_TIME = 1.0;

	// A period of 0 or less (or not a number) is taken as the default period.
	explicit FixedTimer(double wait_time = DEFAULT_WAIT_TIME);

	double elapsed = 0.0; // seconds since the last start or the last whole period
	bool paused = false;

	double get_wait_time() const { return _wait_time; }
	// Ignored (with a warning) unless above 0: a period of 0 would report endless periods.
	void set_wait_time(double wait_time);

	// `elapsed` back to 0 and the timer running.
	void start();
	// Stopped; `elapsed` keeps its value.
	void stop() { _is_stopped = true; }
	bool is_stopped() const { return _is_stopped; }
	// `elapsed` has reached one period, running or not.
	bool completed() const { return elapsed >= _wait_time; }

	// Adds `dt` seconds unless stopped or paused.
	void try_advance(double dt);
	// Advances by `dt`; returns the number of whole periods now in `elapsed`
	// and keeps only the remainder. 0 while stopped or paused, whatever
	// `elapsed` holds. The timer keeps running.
	int try_loop(double dt);

private:
	double _wait_time = DEFAULT_WAIT_TIME;
	bool _is_stopped = true;
};

} // namespace game
