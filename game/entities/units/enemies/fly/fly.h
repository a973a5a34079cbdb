#pragma once

#include "game/entities/units/enemies/enemy.h"

namespace engine {
class Area2D;
}

namespace game {

// An enemy that may fire back at once, outside its cooldown, when a ranged
// weapon's hit reaches it (chance `proj_chance`); melee hits never do.
class Fly : public Enemy {
	ENGINE_NODE(Fly, Enemy)
public:
	double proj_chance = 0.25;

	// After the unit's own handling of the same hit.
	void _on_Hurtbox_area_entered_after(engine::Area2D* area);

protected:
	void _ready();
};

} // namespace game
