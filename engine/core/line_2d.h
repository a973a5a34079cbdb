#pragma once

#include "engine/core/math.h"
#include "engine/core/node_2d.h"

#include <vector>

namespace engine {

// A polyline of `width` pixels through `points` (local coordinates), closed
// back to the first point when `closed`. Only data: a drawing back end reads it.
class Line2D : public Node2D {
	ENGINE_NODE(Line2D, Node2D)
public:
	std::vector<Vector2> points;
	double width = 10.0;
	Color default_color{0.4, 0.5, 1.0, 1.0};
	bool closed = false;

	void add_point(Vector2 point) { points.push_back(point); }
	void clear_points() { points.clear(); }
	int get_point_count() const { return static_cast<int>(points.size()); }
};

} // namespace engine
