/*
 * Sets the piece's colour once, when its node becomes ready.
 */
#include "game/items/materials/gold.h"

#include "game/singletons/utils.h"

namespace game {

void Gold::_ready() { set_modulate(Utils::GOLD_COLOR); }

} // namespace game
