#pragma once

#include "engine/core/math.h"
#include "engine/core/node_2d.h"

namespace engine {

// A rectangle or a circle in one colour, filled or as a ring of `line_width`
// pixels drawn inside its edge. Only data: a drawing back end reads it. The
// floor's border, range markers, debug shapes.
class ShapeDrawable2D : public Node2D {
	ENGINE_NODE(ShapeDrawable2D, Node2D)
public:
	enum class Kind { RECTANGLE, CIRCLE };

	Kind kind = Kind::RECTANGLE;
	Rect2 rect{0.0, 0.0, 64.0, 64.0}; // RECTANGLE, in local coordinates
	double radius = 32.0;             // CIRCLE, around the local origin
	Color color;
	bool filled = true;
	double line_width = 2.0; // when not filled

	void set_rectangle(const Rect2& value) {
		kind = Kind::RECTANGLE;
		rect = value;
	}
	void set_circle(double value) {
		kind = Kind::CIRCLE;
		radius = value;
	}
	// The local box the shape covers.
	Rect2 local_bounds() const;
};

} // namespace engine
