#include "game/global/fixed_timer.h"

#include "engine/core/log.h"

#include <cmath>
#include <limits>

namespace game {

namespace {
bool is_valid_period(double wait_time) { return std::isfinite(wait_time) && wait_time > 0.0; }
} // namespace

FixedTimer::FixedTimer(double wait_time) : _wait_time(is_valid_period(wait_time) ? wait_time : DEFAULT_WAIT_TIME) {
	if (!is_valid_period(wait_time)) {
		engine::log_warning("FixedTimer: period " + std::to_string(wait_time) + " is not above 0, using 1 second");
	}
}

void FixedTimer::set_wait_time(double wait_time) {
	if (!is_valid_period(wait_time)) {
		engine::log_warning("FixedTimer: period " + std::to_string(wait_time) + " is not above 0, kept " +
				std::to_string(_wait_time));
		return;
	}
	_wait_time = wait_time;
}

void FixedTimer::start() {
	elapsed = 0.0;
	_is_stopped = false;
}

void FixedTimer::try_advance(double dt) {
	if (_is_stopped || paused || !std::isfinite(dt)) {
		return;
	}
	elapsed += dt;
}

int FixedTimer::try_loop(double dt) {
	// A stopped timer may still hold a completed `elapsed` from before it was
	// stopped: it reports nothing until started again.
	if (_is_stopped || paused) {
		return 0;
	}
	try_advance(dt);
	if (!completed()) {
		return 0;
	}
	double periods = std::floor(elapsed / _wait_time);
	elapsed -= periods * _wait_time;
	// The division may round a whole period down (0.9 / 0.3): count it here.
	if (elapsed >= _wait_time) {
		periods += 1.0;
		elapsed -= _wait_time;
	}
	if (elapsed < 0.0) {
		elapsed = 0.0;
	}
	if (periods >= static_cast<double>(std::numeric_limits<int>::max())) {
		return std::numeric_limits<int>::max();
	}
	return static_cast<int>(periods);
}

} // namespace game
