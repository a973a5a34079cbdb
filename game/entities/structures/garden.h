#pragma once

#include "game/entities/structures/turret.h"

namespace game {

// A turret whose shot fires nothing: it plays one of its shooting sounds and
// asks for a fruit at its position (`wanted_to_spawn_fruit`). It grows
// fruit whether or not anything stands in its range, so it needs no target.
class Garden : public Turret {
	ENGINE_NODE(Garden, Turret)
public:
	// Ready and not already shooting.
	bool should_shoot() const override;
	void shoot() override;
};

} // namespace game
