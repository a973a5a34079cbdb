#pragma once

namespace engine {

// A side of a rectangle; also the index of per-side values (margins, anchors, borders).
enum Side : int { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };

} // namespace engine
