/*
 * Cuts a polygon into index triples by ear clipping and keeps them until the points change. The
 * cache is refilled lazily, so a reference from triangles() shows new contents after a later
 * refill.
 */
#include "engine/core/polygon_2d.h"

#include <cmath>

namespace engine {

namespace {
double signed_area(const std::vector<Vector2>& points) {
	double area = 0.0;
	for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
		area += points[j].cross(points[i]);
	}
	return area * 0.5;
}

// Points on an edge count as inside, so a vertex that only touches a candidate ear still blocks
// it.
bool inside_triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
	// Counter-clockwise a, b, c (in the sense of positive cross products).
	return (b - a).cross(p - a) >= 0.0 && (c - b).cross(p - b) >= 0.0 && (a - c).cross(p - c) >= 0.0;
}
} // namespace

const std::vector<std::uint32_t>& Polygon2D::triangles() const {
	if (!_triangles_valid) {
		_triangles = triangulate(polygon);
		_triangles_valid = true;
	}
	return _triangles;
}

std::vector<std::uint32_t> Polygon2D::triangulate(const std::vector<Vector2>& points) {
	std::vector<std::uint32_t> result;
	if (points.size() < 3) {
		return result;
	}
	double area = signed_area(points);
	if (std::abs(area) < 1e-12) {
		return result;
	}
	// Walk the points counter-clockwise (positive area).
	std::vector<std::uint32_t> ring(points.size());
	for (std::size_t i = 0; i < points.size(); ++i) {
		// Four points with negative area give 3, 2, 1, 0, so the tests below need one sign only.
		ring[i] = static_cast<std::uint32_t>(area > 0.0 ? i : points.size() - 1 - i);
	}
	std::size_t guard = ring.size() * ring.size(); // a self-crossing polygon must not spin for ever
	std::size_t i = 0;
	while (ring.size() > 3 && guard-- > 0) {
		std::size_t n = ring.size();
		std::uint32_t ia = ring[(i + n - 1) % n], ib = ring[i % n], ic = ring[(i + 1) % n];
		Vector2 a = points[ia], b = points[ib], c = points[ic];
		// A reflex or straight corner gives zero or less and is never cut.
		bool ear = (b - a).cross(c - b) > 0.0;
		for (std::size_t k = 0; ear && k < n; ++k) {
			std::uint32_t ip = ring[k];
			if (ip != ia && ip != ib && ip != ic && inside_triangle(points[ip], a, b, c)) {
				ear = false;
			}
		}
		if (ear) {
			result.insert(result.end(), {ia, ib, ic});
			// Dropping the tip leaves a smaller polygon: a pentagon takes two cuts, then its last
			// three points form the third triangle.
			ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % n));
		} else {
			++i;
		}
	}
	// More than three left means the guard ran out; the ears already cut are still returned.
	if (ring.size() == 3) {
		result.insert(result.end(), {ring[0], ring[1], ring[2]});
	}
	return result;
}

} // namespace engine
