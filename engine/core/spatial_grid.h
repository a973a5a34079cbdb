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
	// `tag`: bits a query can ask for (see query with a mask).
	void insert(const Rect2& box, std::int32_t value, std::uint32_t tag = ~std::uint32_t{0}) {
		Item& item = _items.emplace_back();
		item.box = box;
		item.value = value;
		item.tag = tag;
		_built = false;
	}
	void build();
	std::size_t size() const { return _items.size(); }
	// Calls `visit(value)` once for each inserted box, cell by cell (as
	// built), the order in which queries meet them: a caller keeping data by
	// value can lay it out in that order and renumber the values to match.
	template <class F>
	void for_each_value_in_cell_order(F&& visit) const {
		for (const Packed& packed : _small) {
			visit(packed.value);
		}
		for (const Item& item : _items) {
			if (_small.empty() || !item.small) {
				visit(item.value);
			}
		}
	}
	// Replaces each value v by `renumbered[v]` (every value must be a place in it).
	void renumber(const std::vector<std::int32_t>& renumbered);

	// The test queries use: the boxes share a point (touching counts).
	static bool touches(const Rect2& a, const Rect2& b) {
		return a.position.x <= b.position.x + b.size.x && b.position.x <= a.position.x + a.size.x &&
			   a.position.y <= b.position.y + b.size.y && b.position.y <= a.position.y + a.size.y;
	}

	// Calls `visit(value, box)` once for each inserted box that intersects
	// `box` (touching counts), in no promised order.
	template <class F>
	void query(const Rect2& box, F&& visit) const {
		query(box, ~std::uint32_t{0}, visit);
	}
	// The same, for the boxes whose tag shares a bit with `mask` only: the
	// others are passed over in the packed run, their callers never asked.
	template <class F>
	void query(const Rect2& box, std::uint32_t mask, F&& visit) const {
		if (!_built) {
			return;
		}
		if (_items.size() <= SCAN_LIMIT) {
			for (const Item& item : _items) {
				if ((item.tag & mask) != 0 && touches(item.box, box)) {
					visit(item.value, item.box);
				}
			}
			return;
		}
		if (!_small.empty()) {
			// A small box touching `box` has its corner at most one (small) cell above or left of it.
			const int x0 = _small_layer.column(box.position.x - _small_layer.size);
			const int y0 = _small_layer.row(box.position.y - _small_layer.size);
			const int x1 = _small_layer.column(box.position.x + box.size.x);
			const int y1 = _small_layer.row(box.position.y + box.size.y);
			for (int cy = y0; cy <= y1; ++cy) {
				const std::int32_t* row = _small_start.data() + static_cast<std::size_t>(cy) * _small_layer.width;
				const Packed* k = _small.data() + row[x0];
				for (const Packed* end = _small.data() + row[x1 + 1]; k < end; ++k) {
					if ((k->tag & mask) != 0 && touches(k->box, box)) {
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
						if ((item.tag & mask) != 0 && touches(item.box, box)) {
							visit(item.value, item.box);
						}
					}
				}
			}
		}
	}

	// Calls `visit(a, b)` once for each pair of inserted boxes that touch
	// (the values of both, in no promised order): what querying with every
	// inserted box would find, at about half the cost.
	template <class F>
	void for_each_touching_pair(F&& visit) const {
		if (!_built) {
			return;
		}
		if (_items.size() <= SCAN_LIMIT) {
			for (std::size_t i = 0; i < _items.size(); ++i) {
				for (std::size_t j = i + 1; j < _items.size(); ++j) {
					if (touches(_items[i].box, _items[j].box)) {
						visit(_items[i].value, _items[j].value);
					}
				}
			}
			return;
		}
		small_pairs_in_rows(0, _small.empty() ? 0 : _small_layer.height, visit);
		big_pairs(visit);
	}

	// for_each_touching_pair in parts, for splitting it among threads: the
	// pairs of small boxes by the row of the first of their cells (rows
	// [row_begin, row_end) of small_rows()), and the pairs with a large box.
	// Together they are every pair once; on a set of SCAN_LIMIT or fewer,
	// they find nothing (use for_each_touching_pair).
	int small_rows() const { return _built && _items.size() > SCAN_LIMIT && !_small.empty() ? _small_layer.height : 0; }
	template <class F>
	void small_pairs_in_rows(int row_begin, int row_end, F&& visit) const {
		if (!_built || _items.size() <= SCAN_LIMIT) {
			return;
		}
		if (!_small.empty()) {
			// Two small boxes that touch have their corners in the same or
			// neighbouring cells: each cell is paired with itself and with the
			// four neighbours after it, so every pair of cells is seen once.
			const Layer& layer = _small_layer;
			auto run = [this, &layer](int cx, int cy, const Packed*& begin, const Packed*& end) {
				const std::size_t cell = static_cast<std::size_t>(cy) * layer.width + cx;
				begin = _small.data() + _small_start[cell];
				end = _small.data() + _small_start[cell + 1];
			};
			constexpr int NEIGHBOURS[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
			for (int cy = row_begin; cy < row_end; ++cy) {
				for (int cx = 0; cx < layer.width; ++cx) {
					const Packed *begin = nullptr, *end = nullptr;
					run(cx, cy, begin, end);
					if (begin == end) {
						continue;
					}
					for (const Packed* a = begin; a < end; ++a) {
						for (const Packed* b = a + 1; b < end; ++b) {
							if (touches(a->box, b->box)) {
								visit(a->value, b->value);
							}
						}
					}
					for (const auto& offset : NEIGHBOURS) {
						const int nx = cx + offset[0], ny = cy + offset[1];
						if (nx < 0 || nx >= layer.width || ny >= layer.height) {
							continue;
						}
						const Packed *other_begin = nullptr, *other_end = nullptr;
						run(nx, ny, other_begin, other_end);
						for (const Packed* a = begin; a < end; ++a) {
							for (const Packed* b = other_begin; b < other_end; ++b) {
								if (touches(a->box, b->box)) {
									visit(a->value, b->value);
								}
							}
						}
					}
				}
			}
		}
	}
	template <class F>
	void big_pairs(F&& visit) const {
		if (!_built || _items.size() <= SCAN_LIMIT || _big_count == 0) {
			return;
		}
		// A large box with the small ones: as a query would find them.
		for (const Item& item : _items) {
			if (item.small || _small.empty()) {
				continue;
			}
			const Layer& layer = _small_layer;
			const int x0 = layer.column(item.box.position.x - layer.size);
			const int y0 = layer.row(item.box.position.y - layer.size);
			const int x1 = layer.column(item.box.position.x + item.box.size.x);
			const int y1 = layer.row(item.box.position.y + item.box.size.y);
			for (int cy = y0; cy <= y1; ++cy) {
				const std::int32_t* row = _small_start.data() + static_cast<std::size_t>(cy) * layer.width;
				for (const Packed *k = _small.data() + row[x0], *end = _small.data() + row[x1 + 1]; k < end; ++k) {
					if (touches(k->box, item.box)) {
						visit(item.value, k->value);
					}
				}
			}
		}
		// Two large boxes: in the first cell they share.
		for (std::size_t i = 0; i < _items.size(); ++i) {
			const Item& a = _items[i];
			if (a.small) {
				continue;
			}
			for (int cy = a.y0; cy <= a.y1; ++cy) {
				for (int cx = a.x0; cx <= a.x1; ++cx) {
					const std::size_t cell = static_cast<std::size_t>(cy) * _big_layer.width + cx;
					for (std::int32_t k = _cell_start[cell]; k < _cell_start[cell + 1]; ++k) {
						const auto j = static_cast<std::size_t>(_cell_items[static_cast<std::size_t>(k)]);
						const Item& b = _items[j];
						if (j > i && cx == std::max(a.x0, b.x0) && cy == std::max(a.y0, b.y0) && touches(a.box, b.box)) {
							visit(a.value, b.value);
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
		std::uint32_t tag = ~std::uint32_t{0};
		int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
		bool small = false;
	};
	struct Packed {
		Rect2 box;
		std::int32_t value = 0;
		std::uint32_t tag = ~std::uint32_t{0}; // in the padding: no bigger than without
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

		// The small layer's cells, counted from the corner (left, top): plain
		// arithmetic, as the boxes filed there are well inside the range of doubles.
		double left = 0.0;
		double top = 0.0;
		int column(double x) const { return clamp_cell((x - left) * inverse, width); }
		int row(double y) const { return clamp_cell((y - top) * inverse, height); }
		static int clamp_cell(double cell, int count) {
			if (!(cell >= 0.0)) {
				return 0; // before the first cell, or NaN
			}
			return cell >= static_cast<double>(count) ? count - 1 : static_cast<int>(cell);
		}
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
