/*
 * Builds the floor tile set, sizes the outline behind it and fills the grid with weighted random
 * sub-tiles. The constructor and each change of texture rebuild the tile set; init then sizes the
 * outline, rebuilds again, clears and places the cells. Weights travel through the tile set: they
 * are stored there on a rebuild and read back for each cell.
 */
#include "game/global/my_tile_map.h"

#include "game/singletons/utils.h"
#include "game/zones/zone_data.h"

#include "engine/core/shape_drawable.h"
#include "engine/core/tile_set.h"

#include <memory>

namespace game {

MyTileMap::MyTileMap() {
	cell_size = engine::Vector2(Utils::TILE_SIZE, Utils::TILE_SIZE);
	_rebuild_tile_set();
}

void MyTileMap::_ready() { _ensure_outline(); }

engine::ShapeDrawable2D& MyTileMap::_ensure_outline() {
	if (!_outline) {
		_outline = get_node<engine::ShapeDrawable2D>("Outline");
	}
	// A child of that name from the scene wins; otherwise one is made here, handed to the tree as
	// owner, and only pointed to from then on.
	if (!_outline) {
		auto outline = std::make_unique<engine::ShapeDrawable2D>();
		outline->set_name("Outline");
		outline->set_z_index(-1); // under the floor: only the rim shows
		_outline = &add_child(std::move(outline));
	}
	return *_outline;
}

void MyTileMap::set_floor_texture(const engine::TextureRef& texture) {
	_texture = texture;
	_rebuild_tile_set();
}

void MyTileMap::set_outline_color(engine::Color color) {
	_ensure_outline().color = color;
}

void MyTileMap::_rebuild_tile_set() {
	engine::Vector2 size = Utils::get().get_texture_size(_texture);
	// Either side being zero or less discards the whole measured size, not just that side.
	if (size.x <= 0.0 || size.y <= 0.0) {
		size = sheet_size;
	}
	auto set = std::make_shared<engine::TileSet>();
	set->create_tile(FLOOR_TILE, engine::TileSet::Tile{_texture, engine::Rect2(engine::Vector2(), size), subtile_size, {}});
	auto [columns, rows] = set->autotile_get_grid(FLOOR_TILE);
	std::size_t index = 0;
	for (int column = 0; column < columns; ++column) {
		for (int row = 0; row < rows; ++row, ++index) {
			// The index runs down each column before the next. With the default 256 x 64 sheet
			// there are four columns of one row, so the weights 12, 2, 2, 1 fall on columns 0 to
			// 3.
			int priority = index < subtile_priorities.size() ? subtile_priorities[index] : 1;
			set->autotile_set_subtile_priority(FLOOR_TILE, {column, row}, priority);
		}
	}
	tile_set = std::move(set);
}

void MyTileMap::init(const ZoneData& zone) { init(zone.width, zone.height); }

void MyTileMap::init(int width, int height) {
	const double tile = Utils::TILE_SIZE;
	// One tile of margin on both sides adds two to each dimension: with 64-pixel tiles, a 10 x 8
	// map gives a rectangle from (-64, -64) sized 768 x 640.
	_ensure_outline().set_rectangle(engine::Rect2(-tile, -tile, tile * (width + 2), tile * (height + 2)));
	// Picks up changes made to the public sheet size, sub-tile size or weights since the last
	// rebuild, before any cell is rolled.
	_rebuild_tile_set();
	clear();
	// The loop order decides which roll lands on which cell, so swapping the loops changes the
	// floor a seed gives.
	for (int x = 0; x < width; ++x) {
		for (int y = 0; y < height; ++y) {
			my_set_cell(x, y);
		}
	}
}

void MyTileMap::my_set_cell(int x, int y) {
	set_cell(x, y, FLOOR_TILE, false, false, false, get_subtile_with_priority());
}

std::pair<int, int> MyTileMap::get_subtile_with_priority() const {
	if (!tile_set || !tile_set->has_tile(FLOOR_TILE)) {
		return {0, 0};
	}
	auto [columns, rows] = tile_set->autotile_get_grid(FLOOR_TILE);
	std::vector<std::pair<int, int>> weighted;
	for (int column = 0; column < columns; ++column) {
		for (int row = 0; row < rows; ++row) {
			int priority = tile_set->autotile_get_subtile_priority(FLOOR_TILE, {column, row});
			// A weight of zero or less adds no entry, so that sub-tile is never picked. The
			// default weights make 17 entries, 12 of them the first sub-tile.
			for (int i = 0; i < priority; ++i) {
				weighted.emplace_back(column, row);
			}
		}
	}
	// Guards the modulo below against a zero length; no number is rolled in this case.
	if (weighted.empty()) {
		return {0, 0};
	}
	return weighted[Utils::get().randi() % weighted.size()];
}

} // namespace game
