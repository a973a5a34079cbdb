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
//
// Boxes smaller than a cell (nearly all of them in a game) are kept once
// each, copied into one packed run sorted by the cell of their top-left
// corner, in cells as wide as the largest such box: a query reads a few
// short contiguous runs. Larger boxes are listed in every cell they cover.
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

	// The test queries use: the boxes share a point (touching counts).
	static bool touches(const Rect2& a, const Rect2& b) {
		return a.position.x <= b.position.x + b.size.x && b.position.x <= a.position.x + a.size.x &&
			   a.position.y <= b.position.y + b.size.y && b.position.y <= a.position.y + a.size.y;
	}

	// Calls `visit(value, box)` once for each inserted box that intersects
	// `box` (touching counts), in no promised order.
	template <class F>
	void query(const Rect2& box, F&& visit) const {
		if (!_built) {
			return;
		}
		if (_items.size() <= SCAN_LIMIT) {
			for (const Item& item : _items) {
				if (touches(item.box, box)) {
					visit(item.value, item.box);
				}
			}
			return;
		}
		if (!_small.empty()) {
			// A small box touching `box` has its corner at most one (small) cell above or left of it.
			const int x0 = _small_layer.cell_x(box.position.x - _small_layer.size);
			const int y0 = _small_layer.cell_y(box.position.y - _small_layer.size);
			const int x1 = _small_layer.cell_x(box.position.x + box.size.x);
			const int y1 = _small_layer.cell_y(box.position.y + box.size.y);
			for (int cy = y0; cy <= y1; ++cy) {
				const std::int32_t* row = _small_start.data() + static_cast<std::size_t>(cy) * _small_layer.width;
				const Packed* k = _small.data() + row[x0];
				for (const Packed* end = _small.data() + row[x1 + 1]; k < end; ++k) {
					if (touches(k->box, box)) {
						visit(k->value, k->box);
					}
				}
			}
		}
		if (_big_count > 0) {
			int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
			_big_layer.range(box, x0, y0, x1, y1);
			for (int cy = y0; cy <= y1; ++cy) {
				const std::int32_t* row = _cell_start.data() + static_cast<std::size_t>(cy) * _big_layer.width;
				for (int cx = x0; cx <= x1; ++cx) {
					for (std::int32_t k = row[cx], end = row[cx + 1]; k < end; ++k) {
						const Item& item = _items[static_cast<std::size_t>(_cell_items[static_cast<std::size_t>(k)])];
						// Report a box spanning several cells in one of them only.
						if (cx != std::max(item.x0, x0) || cy != std::max(item.y0, y0)) {
							continue;
						}
						if (touches(item.box, box)) {
							visit(item.value, item.box);
						}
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
		bool small = false;
	};
	struct Packed {
		Rect2 box;
		std::int32_t value = 0;
	};
	// Square cells over a span of the plane.
	struct Layer {
		double size = 64.0;
		double inverse = 1.0 / 64.0;
		long long origin_x = 0;
		long long origin_y = 0;
		int width = 1;
		int height = 1;

		// Spans the cells from corner cell (low_x, low_y) to (high_x, high_y), at most MAX_CELLS_PER_AXIS a side.
		void span(long long low_x, long long low_y, long long high_x, long long high_y);
		int cell_x(double x) const {
			const long long cell = _raw_cell(x, inverse) - origin_x;
			return static_cast<int>(cell < 0 ? 0 : (cell > width - 1 ? width - 1 : cell));
		}
		int cell_y(double y) const {
			const long long cell = _raw_cell(y, inverse) - origin_y;
			return static_cast<int>(cell < 0 ? 0 : (cell > height - 1 ? height - 1 : cell));
		}
		void range(const Rect2& box, int& x0, int& y0, int& x1, int& y1) const {
			x0 = cell_x(box.position.x);
			y0 = cell_y(box.position.y);
			x1 = cell_x(box.position.x + box.size.x);
			y1 = cell_y(box.position.y + box.size.y);
		}
		std::size_t cells() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
	};

	// Cell index of a coordinate before the origin is taken off; NaN and huge
	// values are pinned so they cannot overflow.
	static long long _raw_cell(double coordinate, double inverse_cell) {
		const double cell = coordinate * inverse_cell;
		if (!(cell > -1e15)) {
			return -1000000000000000LL;
		}
		if (cell > 1e15) {
			return 1000000000000000LL;
		}
		// floor without a library call: truncate, then step down for negatives.
		const auto truncated = static_cast<long long>(cell);
		return truncated - (cell < static_cast<double>(truncated) ? 1 : 0);
	}
	void _build_small(double largest, std::size_t count, double left, double top, double right, double bottom);
	void _build_big();

	double _cell_size;
	bool _built = false;
	std::vector<Item> _items;
	// Small boxes: cell c of the small layer holds _small[_small_start[c] .. _small_start[c + 1]).
	Layer _small_layer;
	std::vector<Packed> _small;
	std::vector<std::int32_t> _small_start;
	// Large boxes: cell c holds the items _cell_items[_cell_start[c] .. _cell_start[c + 1]).
	Layer _big_layer;
	std::size_t _big_count = 0;
	std::vector<std::int32_t> _cell_start;
	std::vector<std::int32_t> _cell_items;
	std::vector<std::int32_t> _cursor;
};

} // namespace engine
