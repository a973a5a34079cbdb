#pragma once

#include "engine/core/math.h"

namespace engine {

// A straight piece of line between two points, for distance tests between
// outlines (the focus search measures how far apart two controls' edges are).
struct Segment2D {
	Vector2 a, b;
};

// From p to the nearest point of s; a segment of zero length is its point.
double point_segment_distance(Vector2 p, const Segment2D& s);
// True when each segment strictly crosses the other's line: touching at an end
// or lying along the same line does not count.
bool segments_cross(const Segment2D& s, const Segment2D& t);
// Between the closest points of the two segments: 0 when they cross.
double segment_distance(const Segment2D& s, const Segment2D& t);

} // namespace engine
