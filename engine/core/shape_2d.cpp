/*
 * Turns a local shape and a transform into a world core of points plus a radius, then tests pairs
 * of such cores. collide() settles a pair in stages: two single points by distance, then a quick
 * rejection by bounds, then separating axes for cores that cross, and last the closest points for
 * cores that only come within their radii. Both entry points share it; the overlap test passes
 * null, so no contact is written.
 */
#include "engine/core/shape_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Shape2D Shape2D::circle(double radius) {
	Shape2D shape;
	shape.kind = Kind::CIRCLE;
	shape.radius = radius;
	return shape;
}

Shape2D Shape2D::rectangle(Vector2 size) {
	Shape2D shape;
	shape.kind = Kind::RECTANGLE;
	shape.size = size;
	return shape;
}

Shape2D Shape2D::capsule(double radius, double height) {
	Shape2D shape;
	shape.kind = Kind::CAPSULE;
	shape.radius = radius;
	shape.height = height;
	return shape;
}

Shape2D Shape2D::segment(Vector2 a, Vector2 b) {
	Shape2D shape;
	shape.kind = Kind::SEGMENT;
	shape.a = a;
	shape.b = b;
	return shape;
}

WorldShape2D WorldShape2D::make(const Shape2D& shape, const Transform2D& transform) {
	WorldShape2D world;
	const bool unscaled = transform.x == Vector2(1.0, 0.0) && transform.y == Vector2(0.0, 1.0);
	// The longer axis scales the radius: axes of length 2 and 3 turn a radius of 10 into 30.
	// Identity axes skip both square roots.
	const double scale = unscaled ? 1.0 : std::max(transform.x.length(), transform.y.length());
	switch (shape.kind) {
	case Shape2D::Kind::CIRCLE: {
		world.count = 1;
		world.points[0] = transform.origin;
		world.radius = std::abs(shape.radius) * scale;
		const Vector2 reach(world.radius, world.radius);
		world.aabb = Rect2(transform.origin - reach, reach * 2.0);
		return world;
	}
	case Shape2D::Kind::RECTANGLE: {
		// A negative size gives the same box as its positive one. The corners go around the box,
		// because the code below takes neighbouring points as edges.
		const Vector2 half = shape.size.abs() * 0.5;
		world.count = 4;
		world.points[0] = transform.xform({-half.x, -half.y});
		world.points[1] = transform.xform({half.x, -half.y});
		world.points[2] = transform.xform({half.x, half.y});
		world.points[3] = transform.xform({-half.x, half.y});
		world.radius = 0.0;
		break;
	}
	case Shape2D::Kind::CAPSULE: {
		const double radius = std::abs(shape.radius);
		// The height includes both caps, so the core keeps what the radius leaves: radius 10 and
		// height 50 give a half length of 15, while a height of 20 or less gives 0 and the capsule
		// becomes a circle.
		const double half = std::max(0.0, std::abs(shape.height) * 0.5 - radius);
		world.radius = radius * scale;
		if (half > 0.0) {
			world.count = 2;
			world.points[0] = transform.xform({0.0, -half});
			world.points[1] = transform.xform({0.0, half});
		} else {
			world.count = 1;
			world.points[0] = transform.origin;
		}
		break;
	}
	case Shape2D::Kind::SEGMENT:
		world.count = 2;
		world.points[0] = transform.xform(shape.a);
		world.points[1] = transform.xform(shape.b);
		world.radius = 0.0;
		break;
	}
	// Needs the points, count and radius set above; the circle case has already returned with its
	// own bounds.
	world.update_aabb();
	return world;
}

void WorldShape2D::update_aabb() {
	Vector2 low = points[0];
	Vector2 high = points[0];
	for (int i = 1; i < count; ++i) {
		low = {std::min(low.x, points[i].x), std::min(low.y, points[i].y)};
		high = {std::max(high.x, points[i].x), std::max(high.y, points[i].y)};
	}
	const Vector2 grow(radius, radius);
	// The corner moves out by one radius, so the size must grow by two to cover the far side as
	// well.
	aabb = Rect2(low - grow, high - low + grow * 2.0);
}

Vector2 WorldShape2D::center() const {
	Vector2 sum;
	for (int i = 0; i < count; ++i) {
		sum += points[i];
	}
	// The mean of the core's points; count must be at least 1 or this divides by zero.
	return sum / static_cast<double>(count);
}

namespace {

Vector2 closest_on_segment(Vector2 p, Vector2 a, Vector2 b) {
	const Vector2 ab = b - a;
	const double length_squared = ab.length_squared();
	// Without this a segment whose ends coincide would divide by zero below.
	if (length_squared <= 0.0) {
		return a;
	}
	const double t = std::clamp((p - a).dot(ab) / length_squared, 0.0, 1.0);
	return a + ab * t;
}

// Two points make one edge, not a closed loop of two, and a single point makes none.
int edge_count(const WorldShape2D& shape) { return shape.count == 1 ? 0 : (shape.count == 2 ? 1 : shape.count); }

// Axes on which the core of `shape` may be separated from another core.
int core_axes(const WorldShape2D& shape, Vector2* axes) {
	if (shape.count == 2) {
		const Vector2 dir = (shape.points[1] - shape.points[0]).normalized();
		if (dir == Vector2()) {
			return 0;
		}
		axes[0] = dir.orthogonal();
		// The direction joins the normal so that a segment can also be pushed out along its own
		// length.
		axes[1] = dir;
		return 2;
	}
	if (shape.count == 4) {
		// Boxes are parallelograms: two edge directions give every normal.
		int n = 0;
		for (int i = 0; i < 2; ++i) {
			const Vector2 normal = (shape.points[i + 1] - shape.points[i]).orthogonal().normalized();
			// A collapsed edge has no direction to test, so a flattened box may supply fewer than
			// two axes.
			if (normal != Vector2()) {
				axes[n++] = normal;
			}
		}
		return n;
	}
	return 0;
}

void project(const WorldShape2D& shape, Vector2 axis, double& low, double& high) {
	low = high = shape.points[0].dot(axis);
	for (int i = 1; i < shape.count; ++i) {
		const double d = shape.points[i].dot(axis);
		low = std::min(low, d);
		high = std::max(high, d);
	}
}

// When the cores cross, the shallowest way out over the cores' axes.
bool cores_penetrate(const WorldShape2D& first, const WorldShape2D& second, Contact2D& out) {
	// Each core supplies at most two axes, so four slots hold both.
	Vector2 axes[4];
	int n = core_axes(first, axes);
	n += core_axes(second, axes + n);
	if (n == 0) {
		return false;
	}
	double best = std::numeric_limits<double>::infinity();
	for (int i = 0; i < n; ++i) {
		double low_a = 0.0, high_a = 0.0, low_b = 0.0, high_b = 0.0;
		project(first, axes[i], low_a, high_a);
		project(second, axes[i], low_b, high_b);
		// If first spans 0..4 and second 3..10 on the axis, the way out is 10 along it or 1
		// against it, so the normal is the reversed axis and the depth 1.
		const double out_positive = high_b - low_a; // first moved along +axis
		const double out_negative = high_a - low_b; // first moved along -axis
		// One axis with a gap, or a mere touch, proves the cores do not cross. A point against a
		// segment always ends here: on the segment's normal each projects to a single value, so
		// one way out is zero or less.
		if (out_positive <= 0.0 || out_negative <= 0.0) {
			return false;
		}
		if (out_positive < best) {
			best = out_positive;
			out.normal = axes[i];
		}
		if (out_negative < best) {
			best = out_negative;
			out.normal = -axes[i];
		}
	}
	out.depth = best;
	return true;
}

void closest_points(const WorldShape2D& first, const WorldShape2D& second, Vector2& on_first, Vector2& on_second) {
	double best = std::numeric_limits<double>::infinity();
	auto consider = [&best, &on_first, &on_second](Vector2 p, Vector2 q) {
		const double d = p.distance_squared_to(q);
		if (d < best) {
			best = d;
			on_first = p;
			on_second = q;
		}
	};
	const int edges_first = edge_count(first);
	const int edges_second = edge_count(second);
	if (edges_first == 0 && edges_second == 0) {
		consider(first.points[0], second.points[0]);
		return;
	}
	// For cores that do not cross, some closest pair includes a corner of one of them, so corners
	// against edges, tried both ways round, find it.
	for (int i = 0; i < first.count; ++i) {
		for (int e = 0; e < edges_second; ++e) {
			const Vector2 a = second.points[e];
			// The remainder joins a box's last corner back to its first; with two points only edge
			// 0 is visited.
			const Vector2 b = second.points[(e + 1) % second.count];
			consider(first.points[i], closest_on_segment(first.points[i], a, b));
		}
	}
	for (int i = 0; i < second.count; ++i) {
		for (int e = 0; e < edges_first; ++e) {
			const Vector2 a = first.points[e];
			const Vector2 b = first.points[(e + 1) % first.count];
			consider(closest_on_segment(second.points[i], a, b), second.points[i]);
		}
	}
}

bool collide(const WorldShape2D& first, const WorldShape2D& second, Contact2D* contact) {
	const double reach = first.radius + second.radius;
	if (first.count == 1 && second.count == 1) {
		const Vector2 d = first.points[0] - second.points[0];
		const double distance_squared = d.length_squared();
		// Squares are compared so that the root is taken only for an overlap whose contact is
		// wanted.
		if (distance_squared >= reach * reach) {
			return false;
		}
		if (contact) {
			const double distance = std::sqrt(distance_squared);
			// Coinciding centres give no direction, so the push goes along +x rather than dividing
			// by zero.
			contact->normal = distance > 0.0 ? d / distance : Vector2(1.0, 0.0);
			contact->depth = reach - distance;
		}
		return true;
	}
	// The bounds include the radii, so separate bounds rule out an overlap. They must match the
	// points: bounds left stale after a point is changed would lose a real contact here.
	if (!first.aabb.intersects(second.aabb)) {
		return false;
	}
	// Filled locally because an early axis writes a normal before a later one may find a gap; the
	// caller's contact stays untouched unless the cores cross.
	Contact2D crossing;
	if (cores_penetrate(first, second, crossing)) {
		if (contact) {
			contact->normal = crossing.normal;
			// Parting the cores is not enough, the radii must clear too: core depth 1 with radii 5
			// and 3 gives 9.
			contact->depth = crossing.depth + reach;
		}
		return true;
	}
	Vector2 on_first, on_second;
	closest_points(first, second, on_first, on_second);
	const Vector2 d = on_first - on_second;
	const double distance = d.length();
	// Two cores without radius have a reach of 0, so rectangles that do not cross always end here.
	if (distance >= reach) {
		return false;
	}
	if (contact) {
		if (distance > 0.0) {
			contact->normal = d / distance;
		} else {
			// Touching cores have no gap to take a direction from, so the line between their
			// centres serves, or +x when those coincide too.
			const Vector2 away = (first.center() - second.center()).normalized();
			contact->normal = away == Vector2() ? Vector2(1.0, 0.0) : away;
		}
		contact->depth = reach - distance;
	}
	return true;
}

} // namespace

bool _shapes_overlap_general(const WorldShape2D& first, const WorldShape2D& second) {
	return collide(first, second, nullptr);
}

bool _shapes_contact_general(const WorldShape2D& first, const WorldShape2D& second, Contact2D& contact) {
	return collide(first, second, &contact);
}

} // namespace engine
