#pragma once

#include "game/entities/units/enemies/enemy.h"

namespace game {

// An enemy that dies by itself, as a kill that drops loot, when the one-shot
// `DeathTimer` of its scene ends.
class CorruptedTree : public Enemy {
	ENGINE_NODE(CorruptedTree, Enemy)
public:
	void _on_DeathTimer_timeout();

protected:
	void _ready();
};

} // namespace game
