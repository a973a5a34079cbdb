#pragma once

#include "engine/core/math.h"

#include <cmath>

namespace engine {

// The outline of a collision shape in its own space, centred on its origin.
// A plain value: a CollisionShape2D holds one, and copies are independent.
//   circle     radius
//   rectangle  size (full width and height)
//   capsule    radius and height (full height, caps included), upright
//   segment    from point a to point b (no thickness)
struct Shape2D {
	enum class Kind { CIRCLE, RECTANGLE, CAPSULE, SEGMENT };

	Kind kind = Kind::CIRCLE;
	double radius = 10.0;
	double height = 20.0;
	Vector2 size{20.0, 20.0};
	Vector2 a;
	Vector2 b;

	static Shape2D circle(double radius);
	static Shape2D rectangle(Vector2 size);
	static Shape2D capsule(double radius, double height);
	static Shape2D segment(Vector2 a, Vector2 b);
};

// A shape placed in the world: a convex core of one to four points (a point,
// a segment or a box, in order around it) grown by a radius. Circles, capsules
// and segments are cores with a radius; a rectangle is a box core with none.
// Holds only positions, so moving it is a translation of its points.
// Laid out so a circle (one point) is read from one cache line.
struct alignas(64) WorldShape2D {
	int count = 1;
	double radius = 0.0;
	Rect2 aabb;
	Vector2 points[4];

	// The shape under `transform`. Non-uniform scale stretches the core; the
	// radius takes the larger of the two scales.
	static WorldShape2D make(const Shape2D& shape, const Transform2D& transform);
	void translate(Vector2 offset) {
		for (int i = 0; i < count; ++i) {
			points[i] += offset;
		}
		aabb.position += offset;
	}
	void update_aabb();
	Vector2 center() const;
};

// Result of a contact test between two world shapes.
struct Contact2D {
	Vector2 normal; // unit length, pointing from the second shape toward the first
	double depth = 0.0; // how far the first must move along `normal` to just touch the second
};

// The general cases of the two tests below (anything but two circles).
bool _shapes_overlap_general(const WorldShape2D& first, const WorldShape2D& second);
bool _shapes_contact_general(const WorldShape2D& first, const WorldShape2D& second, Contact2D& contact);

// True when the two shapes share area (touching edges do not count).
inline bool shapes_overlap(const WorldShape2D& first, const WorldShape2D& second) {
	if (first.count == 1 && second.count == 1) {
		const double reach = first.radius + second.radius;
		return (first.points[0] - second.points[0]).length_squared() < reach * reach;
	}
	return _shapes_overlap_general(first, second);
}

// The separation of two overlapping shapes; false when they do not overlap.
inline bool shapes_contact(const WorldShape2D& first, const WorldShape2D& second, Contact2D& contact) {
	if (first.count == 1 && second.count == 1) {
		// Two circles, by far the commonest pair: worked out here, inline.
		const double reach = first.radius + second.radius;
		const Vector2 d = first.points[0] - second.points[0];
		const double distance_squared = d.length_squared();
		if (distance_squared >= reach * reach) {
			return false;
		}
		const double distance = std::sqrt(distance_squared);
		contact.normal = distance > 0.0 ? d / distance : Vector2(1.0, 0.0);
		contact.depth = reach - distance;
		return true;
	}
	return _shapes_contact_general(first, second, contact);
}

} // namespace engine
