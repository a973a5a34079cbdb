#pragma once

#include "engine/core/math.h"

#include <type_traits>

namespace engine {

// The shape of a change over time, shared by tweens and animation keys.
enum class Transition { LINEAR, SINE, QUAD, CUBIC, QUART, QUINT, EXPO, CIRC, ELASTIC, BACK, BOUNCE };

// Which end of the change the shape applies to: IN starts slow, OUT ends slow,
// IN_OUT does both, OUT_IN is fast at both ends and slow in the middle.
enum class Ease { IN, OUT, IN_OUT, OUT_IN };

// Progress of a change at `t` (0 at the start, 1 at the end; clamped to that
// range). The result is 0 at 0 and 1 at 1; BACK and ELASTIC overshoot in between.
double apply_easing(Transition transition, Ease ease, double t);

// The values tweens and animation tracks blend: reals, vectors and colours.
template <class T>
inline constexpr bool IS_BLENDABLE =
		std::is_same_v<T, double> || std::is_same_v<T, Vector2> || std::is_same_v<T, Color>;

// `from` moved toward `to` by `weight` (0 gives `from`, 1 gives `to`; beyond is allowed).
inline double blend_values(double from, double to, double weight) { return lerp(from, to, weight); }
inline Vector2 blend_values(Vector2 from, Vector2 to, double weight) { return from.lerp(to, weight); }
inline Color blend_values(const Color& from, const Color& to, double weight) { return from.lerp(to, weight); }

// Component-wise sums, for changes given relative to the start value.
inline double add_values(double a, double b) { return a + b; }
inline Vector2 add_values(Vector2 a, Vector2 b) { return a + b; }
inline Color add_values(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

} // namespace engine
