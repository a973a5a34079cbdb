#include "engine/core/spatial_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Cell index of a coordinate before the origin is taken off; NaN and huge
// values are pinned so they cannot overflow.
long long raw_cell(double coordinate, double inverse_cell) {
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
} // namespace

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

void SpatialGrid::insert(const Rect2& box, std::int32_t value) {
	Item item;
	item.box = box;
	item.value = value;
	_items.push_back(item);
	_built = false;
}

int SpatialGrid::_cell_x(double x) const {
	const long long cell = raw_cell(x, _inverse_cell) - _origin_x;
	return static_cast<int>(std::clamp<long long>(cell, 0, _width - 1));
}

int SpatialGrid::_cell_y(double y) const {
	const long long cell = raw_cell(y, _inverse_cell) - _origin_y;
	return static_cast<int>(std::clamp<long long>(cell, 0, _height - 1));
}

void SpatialGrid::_cell_range(const Rect2& box, int& x0, int& y0, int& x1, int& y1) const {
	x0 = _cell_x(box.position.x);
	y0 = _cell_y(box.position.y);
	x1 = _cell_x(box.position.x + box.size.x);
	y1 = _cell_y(box.position.y + box.size.y);
}

void SpatialGrid::build() {
	_inverse_cell = 1.0 / _cell_size;
	_built = true;
	if (_items.size() <= SCAN_LIMIT) {
		_width = _height = 1;
		_cell_start.assign(2, 0);
		_cell_items.clear();
		return;
	}
	long long low_x = std::numeric_limits<long long>::max(), low_y = low_x;
	long long high_x = std::numeric_limits<long long>::min(), high_y = high_x;
	for (const Item& item : _items) {
		low_x = std::min(low_x, raw_cell(item.box.position.x, _inverse_cell));
		low_y = std::min(low_y, raw_cell(item.box.position.y, _inverse_cell));
		high_x = std::max(high_x, raw_cell(item.box.position.x + item.box.size.x, _inverse_cell));
		high_y = std::max(high_y, raw_cell(item.box.position.y + item.box.size.y, _inverse_cell));
	}
	_origin_x = low_x;
	_origin_y = low_y;
	_width = static_cast<int>(std::min<long long>(high_x - low_x + 1, MAX_CELLS_PER_AXIS));
	_height = static_cast<int>(std::min<long long>(high_y - low_y + 1, MAX_CELLS_PER_AXIS));
	const std::size_t cells = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
	_cell_start.assign(cells + 1, 0);
	std::size_t entries = 0;
	for (Item& item : _items) {
		_cell_range(item.box, item.x0, item.y0, item.x1, item.y1);
		for (int cy = item.y0; cy <= item.y1; ++cy) {
			for (int cx = item.x0; cx <= item.x1; ++cx) {
				++_cell_start[static_cast<std::size_t>(cy) * _width + cx + 1];
			}
		}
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
		for (int cy = item.y0; cy <= item.y1; ++cy) {
			for (int cx = item.x0; cx <= item.x1; ++cx) {
				const std::size_t cell = static_cast<std::size_t>(cy) * _width + cx;
				_cell_items[static_cast<std::size_t>(_cursor[cell]++)] = static_cast<std::int32_t>(i);
			}
		}
	}
}

} // namespace engine
