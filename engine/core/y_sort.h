#pragma once

#include "engine/core/node_2d.h"

#include <functional>
#include <utility>

namespace engine {

// A container whose children are drawn in depth order instead of tree
// order: by default lower global y first (further up the screen is further
// back), ties in tree order. Each child is drawn with its own subtree; a
// YSort inside a YSort sorts its own children. z_index still wins over depth.
// The game may replace the comparator (a strict weak order: true when `a`
// is drawn before `b`).
class YSort : public Node2D {
	ENGINE_NODE(YSort, Node2D)
public:
	using Comparator = std::function<bool(const Node2D& a, const Node2D& b)>;

	bool sort_enabled = true;

	void set_sort_comparator(Comparator comparator) { _comparator = std::move(comparator); }
	const Comparator& get_sort_comparator() const { return _comparator; }
	// Lower global y first.
	static bool by_y(const Node2D& a, const Node2D& b);
	// True when `a` draws before `b` by the comparator in use.
	bool draws_before(const Node2D& a, const Node2D& b) const { return _comparator ? _comparator(a, b) : by_y(a, b); }

private:
	Comparator _comparator;
};

} // namespace engine
