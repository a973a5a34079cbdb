/*
 * Gives the engine its plain 2D value types and the scalar helpers they build on. Angles are in
 * radians, and a positive one turns +x toward +y: from_angle, rotated, angle_to and Transform2D
 * agree on this. Vector2 underlies Rect2 and Transform2D, whose methods return new values and
 * leave the object as it was. Blend weights are not clamped, so a weight outside 0..1
 * extrapolates.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>

namespace engine {

constexpr double PI = std::numbers::pi;
constexpr double TAU = 2.0 * std::numbers::pi;

inline double deg_to_rad(double degrees) { return degrees * PI / 180.0; }
inline double rad_to_deg(double radians) { return radians * 180.0 / PI; }
inline double lerp(double from, double to, double weight) { return from + (to - from) * weight; }
// The tolerance is absolute while `a` is within -1..1 and grows with `a` beyond that: around 1000
// the default allows 0.01.
inline bool is_equal_approx(double a, double b, double tolerance = 1e-5) {
	return std::abs(a - b) <= std::max(tolerance, tolerance * std::abs(a));
}
// Wraps an angle difference into [-PI, PI).
inline double wrap_angle(double angle) {
	// fmod keeps the sign of its input, so a negative remainder needs one more turn: -1.5 PI
	// becomes -0.5 PI here, then 0.5 PI.
	angle = std::fmod(angle + PI, TAU);
	return angle < 0.0 ? angle + TAU - PI : angle - PI;
}
// Takes the shorter way round: from 350 to 10 degrees it adds 20 instead of taking off 340. The
// sum is not wrapped, so a weight of 1 ends at 370.
inline double lerp_angle(double from, double to, double weight) { return from + wrap_angle(to - from) * weight; }
// Lands on `to` instead of passing it: from 0 toward 3 by 5 gives 3.
inline double move_toward(double from, double to, double delta) {
	return std::abs(to - from) <= delta ? to : from + std::copysign(delta, to - from);
}

struct Vector2 {
	double x = 0.0;
	double y = 0.0;

	constexpr Vector2() = default;
	constexpr Vector2(double x_, double y_) : x(x_), y(y_) {}

	static Vector2 from_angle(double angle) { return {std::cos(angle), std::sin(angle)}; }

	constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
	constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
	constexpr Vector2 operator*(double s) const { return {x * s, y * s}; }
	constexpr Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
	constexpr Vector2 operator/(double s) const { return {x / s, y / s}; }
	constexpr Vector2 operator/(Vector2 o) const { return {x / o.x, y / o.y}; }
	constexpr Vector2 operator-() const { return {-x, -y}; }
	Vector2& operator+=(Vector2 o) { return *this = *this + o; }
	Vector2& operator-=(Vector2 o) { return *this = *this - o; }
	Vector2& operator*=(double s) { return *this = *this * s; }
	Vector2& operator/=(double s) { return *this = *this / s; }
	constexpr bool operator==(const Vector2&) const = default;

	double length() const { return std::sqrt(x * x + y * y); }
	constexpr double length_squared() const { return x * x + y * y; }
	// The zero vector stays zero.
	Vector2 normalized() const {
		double l = length();
		return l > 0.0 ? Vector2(x / l, y / l) : Vector2();
	}
	double distance_to(Vector2 o) const { return (o - *this).length(); }
	constexpr double distance_squared_to(Vector2 o) const { return (o - *this).length_squared(); }
	constexpr double dot(Vector2 o) const { return x * o.x + y * o.y; }
	// Positive when `o` lies at a positive turn from this vector: (1, 0) with (0, 1) gives 1.
	constexpr double cross(Vector2 o) const { return x * o.y - y * o.x; }
	double angle() const { return std::atan2(y, x); }
	double angle_to_point(Vector2 to) const { return (to - *this).angle(); }
	// The signed turn from this vector to `to`. Both arguments scale with the two lengths, so
	// neither vector has to be normalized first.
	double angle_to(Vector2 to) const { return std::atan2(cross(to), dot(to)); }
	Vector2 direction_to(Vector2 to) const { return (to - *this).normalized(); }
	Vector2 rotated(double angle) const {
		double c = std::cos(angle), s = std::sin(angle);
		return {x * c - y * s, x * s + y * c};
	}
	Vector2 lerp(Vector2 to, double weight) const { return *this + (to - *this) * weight; }
	Vector2 move_toward(Vector2 to, double delta) const {
		Vector2 d = to - *this;
		double l = d.length();
		// The test comes before the division, so a point already at `to` never divides by a zero
		// length.
		return l <= delta || l == 0.0 ? to : *this + d / l * delta;
	}
	Vector2 limit_length(double max_length) const {
		double l = length();
		// Only the length changes: (3, 4) limited to 2 is scaled by 0.4 to (1.2, 1.6).
		return l > max_length && l > 0.0 ? *this * (max_length / l) : *this;
	}
	// The part of this vector along the surface whose normal is `normal` (unit length).
	constexpr Vector2 slide(Vector2 normal) const { return *this - normal * dot(normal); }
	// Mirrors the vector at a surface whose normal has unit length: (1, 1) against the normal (0,
	// -1) gives (1, -1).
	constexpr Vector2 bounce(Vector2 normal) const { return *this - normal * (2.0 * dot(normal)); }
	// A quarter turn toward negative angles: (1, 0) becomes (0, -1).
	constexpr Vector2 orthogonal() const { return {y, -x}; }
	Vector2 abs() const { return {std::abs(x), std::abs(y)}; }
	bool is_equal_approx(Vector2 o) const { return engine::is_equal_approx(x, o.x) && engine::is_equal_approx(y, o.y); }
};

inline constexpr Vector2 operator*(double s, Vector2 v) { return v * s; }

struct Rect2 {
	Vector2 position;
	Vector2 size;

	constexpr Rect2() = default;
	constexpr Rect2(Vector2 position_, Vector2 size_) : position(position_), size(size_) {}
	constexpr Rect2(double x, double y, double w, double h) : position(x, y), size(w, h) {}

	constexpr Vector2 end() const { return position + size; }
	constexpr Vector2 get_center() const { return position + size * 0.5; }
	// The low edges belong to the rectangle and the far ones do not, so neighbours sharing an edge
	// never both hold a point. A zero or negative size holds none.
	constexpr bool has_point(Vector2 p) const {
		return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
	}
	constexpr bool intersects(const Rect2& o) const {
		return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
			   position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
	}
	// Moves every side out by `by`, so the size gains twice that: (0, 0, 10, 10) grown by 2 is
	// (-2, -2, 14, 14).
	constexpr Rect2 grow(double by) const { return {position - Vector2(by, by), size + Vector2(by, by) * 2.0}; }
	Rect2 merge(const Rect2& o) const {
		Vector2 a(std::min(position.x, o.position.x), std::min(position.y, o.position.y));
		Vector2 b(std::max(end().x, o.end().x), std::max(end().y, o.end().y));
		return {a, b - a};
	}
	// The point counts as a rectangle of no size. It may end up on a far edge, where has_point is
	// still false.
	Rect2 expand(Vector2 p) const { return merge(Rect2(p, Vector2())); }
	constexpr bool operator==(const Rect2&) const = default;
};

// A 2D affine transform: columns x, y (the basis) and origin.
struct Transform2D {
	Vector2 x{1.0, 0.0};
	Vector2 y{0.0, 1.0};
	Vector2 origin;

	constexpr Transform2D() = default;
	constexpr Transform2D(Vector2 x_, Vector2 y_, Vector2 origin_) : x(x_), y(y_), origin(origin_) {}
	// Applies scale first, then rotation, then position; each basis column is a rotated axis times
	// its own scale.
	static Transform2D from_parts(Vector2 position, double rotation, Vector2 scale) {
		double c = std::cos(rotation), s = std::sin(rotation);
		return {Vector2(c, s) * scale.x, Vector2(-s, c) * scale.y, position};
	}

	// For directions and offsets, which the origin must not shift.
	constexpr Vector2 basis_xform(Vector2 v) const { return x * v.x + y * v.y; }
	constexpr Vector2 xform(Vector2 v) const { return basis_xform(v) + origin; }
	// The right side applies first: (a * b).xform(v) is a.xform(b.xform(v)), so a parent's
	// transform goes on the left.
	constexpr Transform2D operator*(const Transform2D& o) const {
		return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
	}
	constexpr double determinant() const { return x.x * y.y - x.y * y.x; }
	Transform2D affine_inverse() const {
		double det = determinant();
		// A flattened transform has no inverse; the zero here makes the result send every point to
		// (0, 0) instead of to infinities.
		double inv = det != 0.0 ? 1.0 / det : 0.0;
		Transform2D r({y.y * inv, -x.y * inv}, {-y.x * inv, x.x * inv}, {});
		// The shift is undone in the inverted basis, so the basis has to be filled in first.
		r.origin = -r.basis_xform(origin);
		return r;
	}
	// Builds the inverse on each call; for many points keep one affine_inverse() and use its
	// xform.
	Vector2 xform_inv(Vector2 v) const { return affine_inverse().xform(v); }
	double get_rotation() const { return std::atan2(x.y, x.x); }
	// A mirrored basis is reported as a negative y scale, whichever axis was flipped: a scale of
	// (-1, 1) without rotation reads back as (1, -1) with half a turn, which is the same
	// transform.
	Vector2 get_scale() const {
		double sign = determinant() < 0.0 ? -1.0 : 1.0;
		return {x.length(), y.length() * sign};
	}
	bool is_equal_approx(const Transform2D& o) const {
		return x.is_equal_approx(o.x) && y.is_equal_approx(o.y) && origin.is_equal_approx(o.origin);
	}
};

// Colour with real channels, 0 to 1 (values above 1 brighten when modulating).
struct Color {
	double r = 1.0;
	double g = 1.0;
	double b = 1.0;
	double a = 1.0;

	constexpr Color() = default;
	constexpr Color(double r_, double g_, double b_, double a_ = 1.0) : r(r_), g(g_), b(b_), a(a_) {}
	// "#RRGGBB", "#RRGGBBAA", "RRGGBB" (also 3 and 4 digit forms); `fallback` when unreadable.
	static Color from_html(std::string_view html, Color fallback);
	static Color from_html(std::string_view html) { return from_html(html, Color(1.0, 1.0, 1.0, 1.0)); }
	static bool html_is_valid(std::string_view html);
	static constexpr Color from_rgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
		return {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
	}
	// "RRGGBB" or "RRGGBBAA" lower case, without "#".
	std::string to_html(bool with_alpha = true) const;

	constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
	constexpr bool operator==(const Color&) const = default;
	Color lerp(const Color& to, double weight) const {
		return {engine::lerp(r, to.r, weight), engine::lerp(g, to.g, weight), engine::lerp(b, to.b, weight),
				engine::lerp(a, to.a, weight)};
	}
	constexpr Color with_alpha(double alpha) const { return {r, g, b, alpha}; }
	std::uint8_t r8() const { return _to8(r); }
	std::uint8_t g8() const { return _to8(g); }
	std::uint8_t b8() const { return _to8(b); }
	std::uint8_t a8() const { return _to8(a); }

private:
	// Clamping first keeps the result within a byte, so brightness above 1 is lost here: 1.7 gives
	// 255. Halves round up, so 0.5 gives 128.
	static std::uint8_t _to8(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }
};

} // namespace engine
