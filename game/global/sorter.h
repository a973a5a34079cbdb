#pragma once

namespace game {

class ItemAppearanceData;

// Depth order of the appearances a player's body shows.
class Sorter {
public:
	// True when `a` is drawn below `b` (a smaller depth).
	static bool sort_depth_ascending(const ItemAppearanceData& a, const ItemAppearanceData& b);
};

} // namespace game
