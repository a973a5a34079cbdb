/*
 * Answers lookups by tile id from an ordered map, giving null or a neutral value for an unknown
 * id.
 */
#include "engine/core/tile_set.h"

#include <cmath>

namespace engine {

const TileSet::Tile* TileSet::get_tile(int id) const {
	auto found = _tiles.find(id);
	// Points into the map, whose nodes stay put: adding other tiles leaves the pointer valid.
	return found != _tiles.end() ? &found->second : nullptr;
}

std::vector<int> TileSet::get_tiles_ids() const {
	std::vector<int> ids;
	// Ids come out in ascending order, as the map is sorted by key.
	for (const auto& [id, tile] : _tiles) {
		ids.push_back(id);
	}
	return ids;
}

const TextureRef* TileSet::tile_get_texture(int id) const {
	const Tile* tile = get_tile(id);
	return tile ? &tile->texture : nullptr;
}

Rect2 TileSet::tile_get_region(int id) const {
	const Tile* tile = get_tile(id);
	return tile ? tile->region : Rect2();
}

Vector2 TileSet::autotile_get_size(int id) const {
	const Tile* tile = get_tile(id);
	return tile ? tile->subtile_size : Vector2();
}

int TileSet::autotile_get_subtile_priority(int id, std::pair<int, int> coord) const {
	const Tile* tile = get_tile(id);
	if (!tile) {
		return 1;
	}
	auto found = tile->priorities.find(coord);
	return found != tile->priorities.end() ? found->second : 1;
}

void TileSet::autotile_set_subtile_priority(int id, std::pair<int, int> coord, int priority) {
	auto found = _tiles.find(id);
	// An unknown id is ignored; indexing _tiles directly would create an empty tile for it.
	if (found != _tiles.end()) {
		found->second.priorities[coord] = priority;
	}
}

std::pair<int, int> TileSet::autotile_get_grid(int id) const {
	const Tile* tile = get_tile(id);
	if (!tile || tile->region.size.x <= 0.0 || tile->region.size.y <= 0.0) {
		return {0, 0};
	}
	if (tile->subtile_size.x <= 0.0 || tile->subtile_size.y <= 0.0) {
		return {1, 1};
	}
	// A partial sub-tile at the edge is not counted: a 100 x 64 region of 32 x 32 sub-tiles gives
	// 3 x 2.
	return {static_cast<int>(std::floor(tile->region.size.x / tile->subtile_size.x)),
			static_cast<int>(std::floor(tile->region.size.y / tile->subtile_size.y))};
}

} // namespace engine
