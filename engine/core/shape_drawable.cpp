/*
 * Gives a shape's local box, a circle's spanning its diameter around the origin.
 */
#include "engine/core/shape_drawable.h"

namespace engine {

Rect2 ShapeDrawable2D::local_bounds() const {
	if (kind == Kind::CIRCLE) {
		return Rect2(-radius, -radius, radius * 2.0, radius * 2.0);
	}
	return rect;
}

} // namespace engine
