#pragma once

#include "engine/core/math.h"
#include "engine/core/texture_ref.h"

#include <map>
#include <utility>
#include <vector>

namespace engine {

// The tiles a TileMap paints with. A tile is a region of a texture; when it
// has a sub-tile size the region is a sheet of sub-tiles, each picked by its
// column and row and each with a priority (a weight for random picks, 1
// unless set). A copyable value, shared by maps through a pointer.
class TileSet {
public:
	struct Tile {
		TextureRef texture;
		Rect2 region;      // in texture pixels; empty: the whole texture (the back end's size)
		Vector2 subtile_size; // zero: the region is one tile
		std::map<std::pair<int, int>, int> priorities; // (column, row) -> weight
	};

	// Adds or replaces tile `id`.
	void create_tile(int id, Tile tile) { _tiles[id] = std::move(tile); }
	bool has_tile(int id) const { return _tiles.count(id) != 0; }
	const Tile* get_tile(int id) const;
	std::vector<int> get_tiles_ids() const;

	const TextureRef* tile_get_texture(int id) const;
	Rect2 tile_get_region(int id) const;
	Vector2 autotile_get_size(int id) const;
	// The weight of a sub-tile; 1 when not set (or for an unknown tile).
	int autotile_get_subtile_priority(int id, std::pair<int, int> coord) const;
	void autotile_set_subtile_priority(int id, std::pair<int, int> coord, int priority);

	// The columns and rows of sub-tiles in a tile's region (1 x 1 without a
	// sub-tile size); zero for an unknown tile or an empty region.
	std::pair<int, int> autotile_get_grid(int id) const;

private:
	std::map<int, Tile> _tiles;
};

} // namespace engine
