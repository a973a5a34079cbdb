/*
 * Sorts boxes into two grid layers: small ones are packed once each, by the cell of their top left
 * corner, and the others are listed in every cell of their range. build() classifies the items,
 * then fills each layer by a counting sort: count per cell, sum the counts into start offsets, and
 * place entries with a moving cursor. A new cell size takes effect only at the next build().
 */
#include "engine/core/spatial_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {


// Zero, negative and NaN sizes all fail the comparison and become 64; set_cell_size() instead
// keeps the size it had.
SpatialGrid::SpatialGrid(double cell_size) : _cell_size(cell_size > 0.0 ? cell_size : 64.0) {}

void SpatialGrid::set_cell_size(double size) {
	if (size > 0.0) {
		_cell_size = size;
	}
}

void SpatialGrid::clear() {
	_items.clear();
	_built = false;
}

void SpatialGrid::renumber(const std::vector<std::int32_t>& renumbered) {
	// Small boxes carry their own copy of the value, so both copies are mapped; the big layer
	// refers to items by index and needs no change. Each old value must be a valid index into
	// `renumbered`.
	for (Packed& packed : _small) {
		packed.value = renumbered[static_cast<std::size_t>(packed.value)];
	}
	for (Item& item : _items) {
		item.value = renumbered[static_cast<std::size_t>(item.value)];
	}
}

void SpatialGrid::Layer::span(long long low_x, long long low_y, long long high_x, long long high_y) {
	origin_x = low_x;
	origin_y = low_y;
	// Both ends are included, so cells 3 to 5 are three wide. The cap is applied before narrowing
	// to int.
	width = static_cast<int>(std::min<long long>(high_x - low_x + 1, MAX_CELLS_PER_AXIS));
	height = static_cast<int>(std::min<long long>(high_y - low_y + 1, MAX_CELLS_PER_AXIS));
}

void SpatialGrid::build() {
	_built = true;
	_small.clear();
	_big_count = 0;
	if (_items.size() <= SCAN_LIMIT) {
		return; // scanned whole
	}
	// Small: a plain box clearly narrower than a cell, not so far out that
	// rounding could stand in for its width.
	const double small_limit = _cell_size * 0.99;
	constexpr double FAR = 1e12;
	double largest = 0.0;
	double left = std::numeric_limits<double>::infinity(), top = left;
	double right = -left, bottom = -left;
	std::size_t small_count = 0;
	for (Item& item : _items) {
		const Rect2& box = item.box;
		// NaN fails these comparisons, so such a box goes to the big layer, as does one of
		// negative size.
		item.small = box.size.x >= 0.0 && box.size.y >= 0.0 && box.size.x <= small_limit &&
					 box.size.y <= small_limit && std::abs(box.position.x) <= FAR && std::abs(box.position.y) <= FAR;
		if (item.small) {
			++small_count;
			largest = std::max(largest, std::max(box.size.x, box.size.y));
			left = std::min(left, box.position.x);
			top = std::min(top, box.position.y);
			// The extent covers top left corners only, not far edges, because a small box is filed
			// by its corner.
			right = std::max(right, box.position.x);
			bottom = std::max(bottom, box.position.y);
		}
	}
	_big_count = _items.size() - small_count;
	if (small_count > 0) {
		_build_small(largest, small_count, left, top, right, bottom);
	}
	if (_big_count > 0) {
		_build_big();
	}
}

void SpatialGrid::_build_small(double largest, std::size_t count, double left, double top, double right, double bottom) {
	// Cells a little wider than the largest box (so a query looks one cell up
	// and left of itself), not so small that empty cells outnumber the boxes.
	double size = std::max({largest * 1.01, _cell_size * 0.25, 1e-6});
	const double area = (right - left) * (bottom - top);
	// The root aims at about four cells a box: 100 boxes over 4000 by 1000 give sqrt(4000000 /
	// 400) = 100. The last two terms widen the cells until each axis fits the cap.
	size = std::max({size, std::sqrt(area / (4.0 * static_cast<double>(count))),
			(right - left) / MAX_CELLS_PER_AXIS, (bottom - top) / MAX_CELLS_PER_AXIS});
	Layer& layer = _small_layer;
	layer.size = size;
	layer.inverse = 1.0 / size;
	layer.left = left;
	layer.top = top;
	// The added 1 gives a corner lying exactly on the right limit a column of its own.
	layer.width = static_cast<int>(std::min((right - left) * layer.inverse + 1.0, double{MAX_CELLS_PER_AXIS}));
	layer.height = static_cast<int>(std::min((bottom - top) * layer.inverse + 1.0, double{MAX_CELLS_PER_AXIS}));
	const std::size_t cells = layer.cells();
	_small_start.assign(cells + 1, 0);
	for (Item& item : _items) {
		if (item.small) {
			item.x0 = layer.column(item.box.position.x);
			item.y0 = layer.row(item.box.position.y);
			// Counted one slot ahead, so that the sums below turn counts 2, 0, 3 into starts 0, 2,
			// 2, 5, and cell c runs from its start to the next one's.
			++_small_start[static_cast<std::size_t>(item.y0) * layer.width + item.x0 + 1];
		}
	}
	for (std::size_t c = 0; c < cells; ++c) {
		_small_start[c + 1] += _small_start[c];
	}
	_small.resize(count);
	// A copy, since placing entries advances the cursors while the starts must stay as they are.
	// The final total belongs to no cell and is left out.
	_cursor.assign(_small_start.begin(), _small_start.end() - 1);
	for (const Item& item : _items) {
		if (item.small) {
			const std::size_t cell = static_cast<std::size_t>(item.y0) * layer.width + item.x0;
			Packed& packed = _small[static_cast<std::size_t>(_cursor[cell]++)];
			packed.box = item.box;
			packed.value = item.value;
			packed.tag = item.tag;
		}
	}
}

void SpatialGrid::_build_big() {
	Layer& layer = _big_layer;
	layer.size = _cell_size;
	layer.inverse = 1.0 / _cell_size;
	// The limits start reversed and need at least one big item to replace them, which build()
	// ensures before calling.
	long long low_x = std::numeric_limits<long long>::max(), low_y = low_x;
	long long high_x = std::numeric_limits<long long>::min(), high_y = high_x;
	for (const Item& item : _items) {
		if (!item.small) {
			low_x = std::min(low_x, _raw_cell(item.box.position.x, layer.inverse));
			low_y = std::min(low_y, _raw_cell(item.box.position.y, layer.inverse));
			high_x = std::max(high_x, _raw_cell(item.box.position.x + item.box.size.x, layer.inverse));
			high_y = std::max(high_y, _raw_cell(item.box.position.y + item.box.size.y, layer.inverse));
		}
	}
	layer.span(low_x, low_y, high_x, high_y);
	const std::size_t cells = layer.cells();
	_cell_start.assign(cells + 1, 0);
	std::size_t entries = 0;
	for (Item& item : _items) {
		if (item.small) {
			continue;
		}
		// The range is kept in the item so that the filling pass visits exactly the cells counted
		// here.
		layer.range(item.box, item.x0, item.y0, item.x1, item.y1);
		for (int cy = item.y0; cy <= item.y1; ++cy) {
			for (int cx = item.x0; cx <= item.x1; ++cx) {
				++_cell_start[static_cast<std::size_t>(cy) * layer.width + cx + 1];
			}
		}
		// A box over columns 2 to 4 and rows 1 to 2 takes 3 * 2 = 6 entries, so one item can turn
		// up in several cells.
		entries += static_cast<std::size_t>(item.x1 - item.x0 + 1) * static_cast<std::size_t>(item.y1 - item.y0 + 1);
	}
	for (std::size_t c = 0; c < cells; ++c) {
		_cell_start[c + 1] += _cell_start[c];
	}
	_cell_items.resize(entries);
	// Fill with a moving cursor per cell.
	_cursor.assign(_cell_start.begin(), _cell_start.end() - 1);
	for (std::size_t i = 0; i < _items.size(); ++i) {
		const Item& item = _items[i];
		if (item.small) {
			continue;
		}
		for (int cy = item.y0; cy <= item.y1; ++cy) {
			for (int cx = item.x0; cx <= item.x1; ++cx) {
				const std::size_t cell = static_cast<std::size_t>(cy) * layer.width + cx;
				// Stores the position in `_items`, not the item's value, so the items must keep
				// their order for as long as this layer is used.
				_cell_items[static_cast<std::size_t>(_cursor[cell]++)] = static_cast<std::int32_t>(i);
			}
		}
	}
}

} // namespace engine
