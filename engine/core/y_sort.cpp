/*
 * Supplies the default depth test; equal y ranks neither node first.
 */
#include "engine/core/y_sort.h"

namespace engine {

bool YSort::by_y(const Node2D& a, const Node2D& b) { return a.get_global_position().y < b.get_global_position().y; }

} // namespace engine
