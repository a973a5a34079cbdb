/*
 * Keeps tiles in one row-by-row array over a rectangle that grows to take in newly set cells.
 * Reads go through get_cell_data, which gives null both outside the rectangle and for a cleared
 * cell, so the getters built on it fall back to defaults. Growing or clearing invalidates the cell
 * pointers handed out before.
 */
#include "engine/core/tile_map.h"

#include <algorithm>
#include <cmath>

namespace engine {

TileMap::Cell* TileMap::_cell(int x, int y) {
	if (x < _min_x || y < _min_y || x >= _min_x + _width || y >= _min_y + _height) {
		return nullptr;
	}
	return &_cells[static_cast<std::size_t>((y - _min_y) * _width + (x - _min_x))];
}

const TileMap::Cell* TileMap::get_cell_data(int x, int y) const {
	const Cell* cell = const_cast<TileMap*>(this)->_cell(x, y);
	return cell && cell->tile != INVALID_CELL ? cell : nullptr;
}

void TileMap::_grow_to(int x, int y) {
	if (_width == 0) {
		_min_x = x;
		_min_y = y;
		_width = _height = 1;
		_cells.assign(1, Cell{});
		return;
	}
	int min_x = std::min(_min_x, x), min_y = std::min(_min_y, y);
	// Ends are exclusive, hence the + 1: columns 0 to 2 asked to take in x = 5 become 6 wide.
	int max_x = std::max(_min_x + _width, x + 1), max_y = std::max(_min_y + _height, y + 1);
	if (min_x == _min_x && min_y == _min_y && max_x - min_x == _width && max_y - min_y == _height) {
		return;
	}
	int width = max_x - min_x, height = max_y - min_y;
	std::vector<Cell> cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
	for (int row = 0; row < _height; ++row) {
		for (int column = 0; column < _width; ++column) {
			// When the left edge moves from 0 to -2, old column 0 lands in new column 2.
			int to = (row + _min_y - min_y) * width + (column + _min_x - min_x);
			cells[static_cast<std::size_t>(to)] = _cells[static_cast<std::size_t>(row * _width + column)];
		}
	}
	_cells = std::move(cells);
	_min_x = min_x;
	_min_y = min_y;
	_width = width;
	_height = height;
}

void TileMap::set_cell(int x, int y, int tile, bool flip_x, bool flip_y, bool transpose,
		std::pair<int, int> autotile_coord) {
	if (tile == INVALID_CELL) {
		// Clearing a cell neither grows nor shrinks the rectangle.
		if (Cell* cell = _cell(x, y)) {
			*cell = Cell{};
		}
		return;
	}
	// Must come before the lookup below, which would be null for a cell outside the rectangle.
	_grow_to(x, y);
	*_cell(x, y) = Cell{tile, flip_x, flip_y, transpose, autotile_coord};
}

int TileMap::get_cell(int x, int y) const {
	const Cell* cell = get_cell_data(x, y);
	return cell ? cell->tile : INVALID_CELL;
}

std::pair<int, int> TileMap::get_cell_autotile_coord(int x, int y) const {
	const Cell* cell = get_cell_data(x, y);
	return cell ? cell->autotile_coord : std::pair<int, int>{0, 0};
}

void TileMap::clear() {
	_cells.clear();
	_width = _height = 0;
	_min_x = _min_y = 0;
}

Rect2 TileMap::get_used_rect() const { return Rect2(_min_x, _min_y, _width, _height); }

int TileMap::get_used_cell_count() const {
	return static_cast<int>(
			std::count_if(_cells.begin(), _cells.end(), [](const Cell& c) { return c.tile != INVALID_CELL; }));
}

std::pair<int, int> TileMap::world_to_map(Vector2 local) const {
	// Floor rather than a bare cast, which rounds towards zero: with 64-pixel cells, x = -10
	// belongs to column -1, not 0.
	return {static_cast<int>(std::floor(local.x / cell_size.x)), static_cast<int>(std::floor(local.y / cell_size.y))};
}

} // namespace engine
