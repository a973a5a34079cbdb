#pragma once

#include "engine/core/math.h"
#include "engine/core/node_2d.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// A filled polygon in one colour (convex or not, without holes; the points
// go round it in either direction). Only data: a drawing back end reads it.
class Polygon2D : public Node2D {
	ENGINE_NODE(Polygon2D, Node2D)
public:
	std::vector<Vector2> polygon;
	Color color;
	Vector2 offset;

	void set_polygon(std::vector<Vector2> points) {
		polygon = std::move(points);
		_triangles_valid = false;
	}
	// Triangles of `polygon` as index triples; cached until the points are
	// set again (a change made straight to `polygon` calls `polygon_changed`).
	const std::vector<std::uint32_t>& triangles() const;
	void polygon_changed() { _triangles_valid = false; }

	// Ear clipping: index triples covering a simple polygon. Fewer than three
	// points, or points all on one line, give none.
	static std::vector<std::uint32_t> triangulate(const std::vector<Vector2>& points);

private:
	mutable std::vector<std::uint32_t> _triangles;
	mutable bool _triangles_valid = false;
};

} // namespace engine
