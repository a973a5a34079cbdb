#pragma once

namespace game {

// The four sides of the map, and none. The numbers are part of saved and
// content data: TOP 0, LEFT 1, BOTTOM 2, RIGHT 3, NONE 4.
enum class Direction : int { TOP = 0, LEFT = 1, BOTTOM = 2, RIGHT = 3, NONE = 4 };

} // namespace game
