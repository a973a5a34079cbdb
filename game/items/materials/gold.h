#pragma once

#include "game/items/materials/item.h"

namespace game {

// A piece of materials, the run's currency, tinted gold.
class Gold : public Item {
	ENGINE_NODE(Gold, Item)
public:
	static constexpr int INITIAL_VALUE = 1;
	static constexpr double MAX_SIZE = 2.0; // the largest scale a piece is given

	int value = INITIAL_VALUE; // materials it is worth
	int boosted = 1;           // above 1 the floating text shows "x" and it

protected:
	void _ready();
};

} // namespace game
