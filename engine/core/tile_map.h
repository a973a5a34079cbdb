#pragma once

#include "engine/core/math.h"
#include "engine/core/node_2d.h"
#include "engine/core/tile_set.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A grid of tiles from a TileSet: cell (x, y) covers `cell_size` pixels from
// (x, y) × cell_size in the node's coordinates. Cells are kept densely over
// the used rectangle, so a filled floor costs one small record per cell.
// The renderer draws the cells on screen as quads of one texture: one batch
// for a single-texture tile set.
class TileMap : public Node2D {
	ENGINE_NODE(TileMap, Node2D)
public:
	static constexpr int INVALID_CELL = -1;

	struct Cell {
		int tile = INVALID_CELL;
		bool flip_x = false;
		bool flip_y = false;
		bool transpose = false;
		std::pair<int, int> autotile_coord{0, 0};
	};

	Vector2 cell_size{64.0, 64.0};
	std::shared_ptr<const TileSet> tile_set;

	// Puts `tile` at the cell (INVALID_CELL clears it).
	void set_cell(int x, int y, int tile, bool flip_x = false, bool flip_y = false, bool transpose = false,
			std::pair<int, int> autotile_coord = {0, 0});
	int get_cell(int x, int y) const;
	std::pair<int, int> get_cell_autotile_coord(int x, int y) const;
	// The cell record, or null when the cell is empty.
	const Cell* get_cell_data(int x, int y) const;
	void clear();
	// The smallest rectangle of cells holding every cell ever set since the last clear.
	Rect2 get_used_rect() const;
	int get_used_cell_count() const;

	// The cell under a local position, and a cell's top-left corner.
	std::pair<int, int> world_to_map(Vector2 local) const;
	Vector2 map_to_world(int x, int y) const { return Vector2(x * cell_size.x, y * cell_size.y); }

private:
	Cell* _cell(int x, int y);
	void _grow_to(int x, int y);

	int _min_x = 0, _min_y = 0; // the used rectangle's corner
	int _width = 0, _height = 0;
	std::vector<Cell> _cells; // row by row over the used rectangle
};

} // namespace engine
