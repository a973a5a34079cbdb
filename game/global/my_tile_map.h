#pragma once

#include "engine/core/math.h"
#include "engine/core/texture_ref.h"
#include "engine/core/tile_map.h"

#include <utility>
#include <vector>

namespace engine {
class ShapeDrawable2D;
}

namespace game {

class ZoneData;

// The floor of the wave's map: `width` × `height` cells of TILE_SIZE pixels
// from (0, 0), each showing one sub-tile of the floor sheet (tile 0) picked
// by weight from the run's seeded generator, over the child `Outline`, a
// rectangle one tile wider on every side in the background's outline
// colour. Main sets the sheet and the colour from the run's background and
// calls `init` with the zone's scaled size.
class MyTileMap : public engine::TileMap {
	ENGINE_NODE(MyTileMap, engine::TileMap)
public:
	static constexpr int FLOOR_TILE = 0;

	// The sheet's size in pixels when the image's own size is unknown (a
	// headless run); the sheet is divided into sub-tiles of `subtile_size`.
	engine::Vector2 sheet_size{256.0, 64.0};
	engine::Vector2 subtile_size{64.0, 64.0};
	// The weights of the sub-tiles, columns outer, rows inner; missing ones weigh 1.
	std::vector<int> subtile_priorities{12, 2, 2, 1};

	MyTileMap();

	// Makes tile 0 from the floor sheet with `subtile_priorities`.
	void set_floor_texture(const engine::TextureRef& texture);
	void set_outline_color(engine::Color color);
	// The child `Outline` (made at set-up when the scene has none).
	engine::ShapeDrawable2D* get_outline() const { return _outline; }

	// Sizes the outline and fills every cell, column by column.
	void init(const ZoneData& zone);
	void init(int width, int height);
	// Tile 0 at the cell with a weighted sub-tile, not flipped or transposed.
	void my_set_cell(int x, int y);
	// Every sub-tile repeated by its weight (columns outer, rows inner), then
	// the entry at a seeded whole number modulo the list's length. (0, 0)
	// without a floor tile.
	std::pair<int, int> get_subtile_with_priority() const;

protected:
	void _ready();

private:
	void _rebuild_tile_set();
	engine::ShapeDrawable2D& _ensure_outline();

	engine::TextureRef _texture;
	engine::ShapeDrawable2D* _outline = nullptr; // own child
};

} // namespace game
