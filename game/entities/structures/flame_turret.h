#pragma once

#include "game/entities/structures/turret.h"

namespace game {

// A turret whose burn does the harm: at set-up its live damage becomes 1.
// The next derivation of its stats (a stat change of its owner) puts the
// derived damage back.
class FlameTurret : public Turret {
	ENGINE_NODE(FlameTurret, Turret)
protected:
	void _ready(); // after Turret's
};

} // namespace game
