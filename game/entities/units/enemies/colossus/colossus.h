#pragma once

#include "game/entities/units/enemies/boss.h"

namespace game {

// A boss with nothing of its own: its phases and numbers come from its scene.
class Colossus : public Boss {
	ENGINE_NODE(Colossus, Boss)
};

} // namespace game
