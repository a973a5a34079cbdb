/*
 * Measures the gap between two segments by ruling out a crossing first, then taking the least of
 * four end-to-segment distances, since without a crossing one of the closest points is an end.
 */
#include "engine/core/segment_2d.h"

#include <algorithm>

namespace engine {

double point_segment_distance(Vector2 p, const Segment2D& s) {
	Vector2 d = s.b - s.a;
	double len2 = d.length_squared();
	double t = len2 > 0.0 ? std::clamp((p - s.a).dot(d) / len2, 0.0, 1.0) : 0.0;
	return p.distance_to(s.a + d * t);
}

bool segments_cross(const Segment2D& s, const Segment2D& t) {
	auto orient = [](Vector2 a, Vector2 b, Vector2 c) { return (b - a).cross(c - a); };
	double d1 = orient(t.a, t.b, s.a), d2 = orient(t.a, t.b, s.b);
	double d3 = orient(s.a, s.b, t.a), d4 = orient(s.a, s.b, t.b);
	// An end exactly on the other's line gives 0 and fails these tests; segment_distance() then
	// gets its 0 from the end distances.
	return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

double segment_distance(const Segment2D& s, const Segment2D& t) {
	if (segments_cross(s, t)) {
		return 0.0;
	}
	return std::min({point_segment_distance(s.a, t), point_segment_distance(s.b, t), point_segment_distance(t.a, s),
			point_segment_distance(t.b, s)});
}

} // namespace engine
