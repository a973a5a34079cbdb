/*
 * Lays floors of given sizes and checks the outline, the filled cells and the choice of sub-tiles.
 * That choice draws on the shared generator of Utils, so the weighted test seeds it just before
 * each init and predicts the picks with a second generator.
 */
#include "game/global/my_tile_map.h"

#include "game/singletons/utils.h"
#include "game/zones/zone_data.h"

#include "engine/core/random_number_generator.h"
#include "engine/core/shape_drawable.h"

#include <gtest/gtest.h>

#include <utility>

namespace {
using engine::Rect2;
using game::MyTileMap;
using game::Utils;

TEST(MyTileMap, TwelveByTwelveMapGetsAFourteenTileOutlineAndEveryCell) {
	MyTileMap map;
	game::ZoneData zone;
	zone.width = 12;
	zone.height = 12;
	map.init(zone);
	ASSERT_NE(map.get_outline(), nullptr);
	// 12 * 64 = 768, plus one tile of 64 on either side, gives 896 starting at -64.
	EXPECT_EQ(map.get_outline()->rect, Rect2(-64, -64, 896, 896));
	EXPECT_EQ(map.get_used_rect(), Rect2(0, 0, 12, 12));
	EXPECT_EQ(map.get_used_cell_count(), 144);
	EXPECT_EQ(map.get_cell(11, 11), MyTileMap::FLOOR_TILE);
	EXPECT_EQ(map.get_cell(12, 0), engine::TileMap::INVALID_CELL);
	const auto* cell = map.get_cell_data(3, 4);
	EXPECT_FALSE(cell->flip_x || cell->flip_y || cell->transpose);
	map.set_outline_color(engine::Color(0.5, 0.5, 0.5, 1.0));
	EXPECT_EQ(map.get_outline()->color, engine::Color(0.5, 0.5, 0.5, 1.0));
}

TEST(MyTileMap, WeightedSubTilesFollowTheSeededSequenceColumnsOuter) {
	MyTileMap map;
	// Two columns of two rows: weights 3, 1 in the first column, 0 and 2 in the second.
	map.sheet_size = {128, 128};
	map.subtile_priorities = {3, 1, 0, 2};
	map.set_floor_texture("art/entities/floor/ash_tiles.svg");
	// Each sub-tile appears as often as its weight, six entries in all; (1, 0) has weight 0 and is
	// absent.
	const std::pair<int, int> weighted[] = {{0, 0}, {0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 1}};

	Utils::get().rng().seed(2026);
	engine::RandomNumberGenerator forced(2026);
	map.init(3, 2);
	// Cells in column order: (0,0), (0,1), (1,0), (1,1), (2,0), (2,1).
	for (int x = 0; x < 3; ++x) {
		// Rows run innermost because each cell uses one number, so another order would pair cells
		// with the wrong picks.
		for (int y = 0; y < 2; ++y) {
			SCOPED_TRACE(testing::Message() << x << "," << y);
			EXPECT_EQ(map.get_cell_autotile_coord(x, y), weighted[forced.randi() % 6]);
		}
	}
	// The same seed lays the same floor.
	Utils::get().rng().seed(2026);
	// Has no floor texture set, which leaves the picks unchanged.
	MyTileMap again;
	again.sheet_size = {128, 128};
	again.subtile_priorities = {3, 1, 0, 2};
	again.init(3, 2);
	for (int x = 0; x < 3; ++x) {
		EXPECT_EQ(again.get_cell_autotile_coord(x, 1), map.get_cell_autotile_coord(x, 1));
	}
}

} // namespace
