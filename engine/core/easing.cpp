/*
 * Turns linear progress into eased progress. apply_easing clamps the input, then builds each ease
 * from the one curve in ease_in, by mirroring it or by joining two half-size copies. The bounce is
 * written as an "out" curve and flipped inside ease_in.
 */
#include "engine/core/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Four parabola arcs that meet at 1: the second spans 1/2.75 to 2/2.75 and dips to 0.75 at its
// middle, 1.5/2.75.
double bounce_out(double t) {
	constexpr double N = 7.5625;
	constexpr double D = 2.75;
	if (t < 1.0 / D) {
		return N * t * t;
	}
	if (t < 2.0 / D) {
		t -= 1.5 / D;
		return N * t * t + 0.75;
	}
	if (t < 2.5 / D) {
		t -= 2.25 / D;
		return N * t * t + 0.9375;
	}
	t -= 2.625 / D;
	return N * t * t + 0.984375;
}

// The "in" shape of each transition; the other eases are built from it.
double ease_in(Transition transition, double t) {
	switch (transition) {
	case Transition::LINEAR:
		return t;
	case Transition::SINE:
		return 1.0 - std::cos(t * std::numbers::pi / 2.0);
	case Transition::QUAD:
		return t * t;
	case Transition::CUBIC:
		return t * t * t;
	case Transition::QUART:
		return t * t * t * t;
	case Transition::QUINT:
		return t * t * t * t * t;
	case Transition::EXPO:
		// Scaled so that it starts at exactly 0 and ends at exactly 1.
		return (std::exp2(10.0 * t) - 1.0) / 1023.0;
	case Transition::CIRC:
		return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
	case Transition::ELASTIC: {
		// The formula alone gives about -0.0005 at 0, so the ends are set exactly.
		if (t <= 0.0 || t >= 1.0) {
			return t <= 0.0 ? 0.0 : 1.0;
		}
		constexpr double PERIOD = 0.3;
		const double u = t - 1.0;
		return -std::exp2(10.0 * u) * std::sin((u - PERIOD / 4.0) * 2.0 * std::numbers::pi / PERIOD);
	}
	case Transition::BACK: {
		constexpr double S = 1.70158;
		// Negative until t passes S / (S + 1), about 0.63: 0.5 gives about -0.088.
		return t * t * ((S + 1.0) * t - S);
	}
	case Transition::BOUNCE:
		return 1.0 - bounce_out(1.0 - t);
	}
	return t;
}

} // namespace

double apply_easing(Transition transition, Ease ease, double t) {
	t = std::clamp(t, 0.0, 1.0);
	switch (ease) {
	case Ease::IN:
		return ease_in(transition, t);
	case Ease::OUT:
		// The curve turned half round: QUAD at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
		return 1.0 - ease_in(transition, 1.0 - t);
	case Ease::IN_OUT:
		return t < 0.5 ? ease_in(transition, 2.0 * t) / 2.0 : 1.0 - ease_in(transition, 2.0 - 2.0 * t) / 2.0;
	case Ease::OUT_IN:
		return t < 0.5 ? (1.0 - ease_in(transition, 1.0 - 2.0 * t)) / 2.0
					   : 0.5 + ease_in(transition, 2.0 * t - 1.0) / 2.0;
	}
	return t;
}

} // namespace engine
