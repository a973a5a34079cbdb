#pragma once

#include "engine/core/math.h"

#include <cstdint>
#include <vector>

namespace engine {

// A uniform grid of square cells over boxes, rebuilt in one pass each time
// the boxes move (the physics broad phase). Finding the boxes near one box
// costs the cells it covers, not the number of boxes, so a tick grows with
// the number of objects rather than its square.
//
// Use: `clear()`, `insert()` every box with a caller's value, `build()`, then
// `query()` as often as needed. Items are values the caller chooses (indexes
// into its own tables). Cells cover whatever area the boxes span; a very
// spread-out set is folded into at most MAX_CELLS_PER_AXIS cells per axis, which
// keeps results exact but makes the border cells crowded.
class SpatialGrid {
public:
	static constexpr int MAX_CELLS_PER_AXIS = 1024;
	// Sets this small are scanned whole: cheaper than finding cells.
	static constexpr std::size_t SCAN_LIMIT = 8;

	explicit SpatialGrid(double cell_size = 64.0);

	// Takes effect at the next build.
	void set_cell_size(double size);
	double get_cell_size() const { return _cell_size; }

	void clear();
	void insert(const Rect2& box, std::int32_t value);
	void build();
	std::size_t size() const { return _items.size(); }

	// Calls `visit(value, box)` once for each inserted box that intersects
	// `box` (touching counts), in no promised order.
	template <class F>
	void query(const Rect2& box, F&& visit) const {
		if (_items.empty() || !_built) {
			return;
		}
		if (_items.size() <= SCAN_LIMIT) {
			for (const Item& item : _items) {
				if (_touches(item.box, box)) {
					visit(item.value, item.box);
				}
			}
			return;
		}
		int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
		_cell_range(box, x0, y0, x1, y1);
		for (int cy = y0; cy <= y1; ++cy) {
			const std::int32_t* row = _cell_start.data() + static_cast<std::size_t>(cy) * _width;
			for (int cx = x0; cx <= x1; ++cx) {
				for (std::int32_t k = row[cx], end = row[cx + 1]; k < end; ++k) {
					const Item& item = _items[static_cast<std::size_t>(_cell_items[static_cast<std::size_t>(k)])];
					// Report a box spanning several cells in one of them only.
					if (cx != std::max(item.x0, x0) || cy != std::max(item.y0, y0)) {
						continue;
					}
					if (_touches(item.box, box)) {
						visit(item.value, item.box);
					}
				}
			}
		}
	}

private:
	struct Item {
		Rect2 box;
		std::int32_t value = 0;
		int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
	};

	static bool _touches(const Rect2& a, const Rect2& b) {
		return a.position.x <= b.position.x + b.size.x && b.position.x <= a.position.x + a.size.x &&
			   a.position.y <= b.position.y + b.size.y && b.position.y <= a.position.y + a.size.y;
	}
	int _cell_x(double x) const;
	int _cell_y(double y) const;
	void _cell_range(const Rect2& box, int& x0, int& y0, int& x1, int& y1) const;

	double _cell_size;
	double _inverse_cell = 0.0;
	long long _origin_x = 0;
	long long _origin_y = 0;
	int _width = 1;
	int _height = 1;
	bool _built = false;
	std::vector<Item> _items;
	// Cell c holds _cell_items[_cell_start[c] .. _cell_start[c + 1]).
	std::vector<std::int32_t> _cell_start;
	std::vector<std::int32_t> _cell_items;
	std::vector<std::int32_t> _cursor;
};

} // namespace engine
