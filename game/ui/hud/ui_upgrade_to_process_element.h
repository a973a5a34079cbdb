#pragma once

#include "engine/ui/texture_rect.h"

namespace game {

// One level-up waiting in a player's row: the level-up icon, tagged with the level reached.
class UIUpgradeToProcessElement : public engine::TextureRect {
	ENGINE_NODE(UIUpgradeToProcessElement, engine::TextureRect)
public:
	int level = 0;
};

} // namespace game
