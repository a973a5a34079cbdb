#include "engine/core/fixed_step_clock.h"

#include <cmath>

namespace engine {

namespace {
// Rounding slack, in steps: 0.5 s at 60 per second is 30 steps even when the
// division lands a hair below 30.
constexpr double STEP_EPSILON = 1e-6;
} // namespace

FixedStepClock::FixedStepClock(double step, int max_steps)
		: _step(step > 0.0 && std::isfinite(step) ? step : DEFAULT_STEP), _max_steps(max_steps >= 1 ? max_steps : 1) {}

int FixedStepClock::advance(double elapsed) {
	if (!(elapsed > 0.0) || !std::isfinite(elapsed)) {
		return 0;
	}
	_pending += elapsed / _step;
	double whole = std::floor(_pending + STEP_EPSILON);
	if (whole > _max_steps) {
		_dropped += (whole - _max_steps) * _step;
		whole = _max_steps;
		_pending = std::fmod(_pending, 1.0); // keep the phase, drop the backlog
		if (_pending + STEP_EPSILON >= 1.0) {
			_pending = 0.0;
		}
	} else {
		_pending -= whole;
	}
	if (_pending < 0.0) {
		_pending = 0.0; // the epsilon took a hair more than was there
	}
	return static_cast<int>(whole);
}

void FixedStepClock::reset() { _pending = 0.0; }

} // namespace engine
