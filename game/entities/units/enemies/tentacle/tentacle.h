#pragma once

#include "game/entities/units/enemies/enemy.h"

namespace game {

// An enemy with nothing of its own: its scene's behaviours and numbers make it.
class Tentacle : public Enemy {
	ENGINE_NODE(Tentacle, Enemy)
};

} // namespace game
