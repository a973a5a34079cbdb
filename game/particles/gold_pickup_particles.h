#pragma once

#include "game/particles/my_particles.h"

namespace game {

// The burst of a picked-up material, in the materials' gold.
class GoldPickupParticles : public MyParticles {
	ENGINE_NODE(GoldPickupParticles, MyParticles)
protected:
	void _ready();
};

} // namespace game
