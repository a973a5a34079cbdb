#pragma once

#include "engine/core/math.h"
#include "engine/core/texture_ref.h"
#include "engine/ui/texture_rect.h"

namespace game {

// The gold image shown next to a player's gold: tinted GOLD_COLOR on entering
// the screen; co-op screens tint it in the player's colour with set_icon.
class GoldIcon : public engine::TextureRect {
	ENGINE_NODE(GoldIcon, engine::TextureRect)
public:
	GoldIcon() = default;
	void set_icon(engine::TextureRef icon, engine::Color color = engine::Color(1, 1, 1, 1));

protected:
	void _enter_tree();
};

} // namespace game
