/*
 * Exercises a tile map's growing cell storage, its conversion between cells and positions, and a
 * tile set's sub-tile grids and priorities. Cells are written outside the current area, including
 * at negative coordinates, and then read back to show that growth loses nothing.
 */
#include "engine/core/tile_map.h"

#include "engine/core/tile_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {
using engine::Rect2;
using engine::TileMap;
using engine::TileSet;

TEST(TileMap, CellsGrowTheUsedRectangleAndKeepTheirRecords) {
	TileMap map;
	EXPECT_EQ(map.get_cell(0, 0), TileMap::INVALID_CELL);
	map.set_cell(2, 3, 0, true, false, false, {1, 2});
	map.set_cell(-1, 0, 4);
	map.set_cell(5, -2, 7);
	// Cells span x from -1 to 5 and y from -2 to 3, both ends included, hence 7 by 6.
	EXPECT_EQ(map.get_used_rect(), Rect2(-1, -2, 7, 6));
	EXPECT_EQ(map.get_used_cell_count(), 3);
	// Growing moved the older cells with their records.
	EXPECT_EQ(map.get_cell(2, 3), 0);
	EXPECT_EQ(map.get_cell_autotile_coord(2, 3), (std::pair<int, int>{1, 2}));
	EXPECT_TRUE(map.get_cell_data(2, 3)->flip_x);
	EXPECT_EQ(map.get_cell(-1, 0), 4);
	EXPECT_EQ(map.get_cell(5, -2), 7);
	EXPECT_EQ(map.get_cell(0, 0), TileMap::INVALID_CELL);

	// Erasing lowers the cell count but does not shrink the rectangle, even though this cell alone
	// reached y = 3. It takes clear() to reset it.
	map.set_cell(2, 3, TileMap::INVALID_CELL);
	EXPECT_EQ(map.get_cell(2, 3), TileMap::INVALID_CELL);
	EXPECT_EQ(map.get_used_cell_count(), 2);
	map.set_cell(99, 99, TileMap::INVALID_CELL); // clearing outside changes nothing
	EXPECT_EQ(map.get_used_rect(), Rect2(-1, -2, 7, 6));
	map.clear();
	EXPECT_EQ(map.get_used_cell_count(), 0);
	EXPECT_EQ(map.get_used_rect(), Rect2());
}

TEST(TileMap, CellsAndPositionsConvert) {
	TileMap map;
	// Cells are 64 wide here. 130 / 64 goes down to 2, and -1 must round down to -1; truncation
	// would put it in cell 0.
	EXPECT_EQ(map.world_to_map({130, -1}), (std::pair<int, int>{2, -1}));
	EXPECT_EQ(map.map_to_world(2, -1), engine::Vector2(128, -64));
}

TEST(TileSet, SubTileGridAndPriorities) {
	TileSet set;
	set.create_tile(0, TileSet::Tile{"art/floor.png", Rect2(0, 0, 192, 128), {64, 64}, {}});
	set.create_tile(1, TileSet::Tile{"art/wall.png", Rect2(0, 0, 64, 64), {}, {}});
	// 192 / 64 by 128 / 64 gives 3 by 2. Tile 1 has no sub-tile size and counts as a single cell,
	// while an unknown tile has none.
	EXPECT_EQ(set.autotile_get_grid(0), (std::pair<int, int>{3, 2}));
	EXPECT_EQ(set.autotile_get_grid(1), (std::pair<int, int>{1, 1}));
	EXPECT_EQ(set.autotile_get_grid(9), (std::pair<int, int>{0, 0}));
	EXPECT_EQ(set.autotile_get_subtile_priority(0, {1, 1}), 1);
	set.autotile_set_subtile_priority(0, {1, 1}, 5);
	EXPECT_EQ(set.autotile_get_subtile_priority(0, {1, 1}), 5);
	EXPECT_EQ(set.autotile_get_subtile_priority(9, {0, 0}), 1);
	EXPECT_EQ(set.tile_get_texture(0)->path(), "art/floor.png");
	EXPECT_EQ(set.tile_get_texture(9), nullptr);
}

} // namespace
