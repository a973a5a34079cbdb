/*
 * Strict comparison by depth: equal depths give false both ways, as standard sorting requires.
 */
#include "game/global/sorter.h"

#include "game/items/item_appearance_data.h"

namespace game {

bool Sorter::sort_depth_ascending(const ItemAppearanceData& a, const ItemAppearanceData& b) { return a.depth < b.depth; }

} // namespace game
