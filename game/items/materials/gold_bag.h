#pragma once

#include "engine/core/area_2d.h"

namespace game {

// The collector the remaining materials fly into at the end of a wave;
// what reaches it becomes bonus materials (player index -1).
class GoldBag : public engine::Area2D {
	ENGINE_NODE(GoldBag, engine::Area2D)
public:
	// Takes an entering pick-up for no player.
	void _on_GoldBag_area_entered(engine::Area2D* area);

protected:
	void _ready();
};

} // namespace game
