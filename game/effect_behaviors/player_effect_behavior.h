#pragma once

#include "game/effect_behaviors/unit_effect_behavior.h"

#include "engine/core/math.h"

namespace game {

// The base of the behaviours players carry.
class PlayerEffectBehavior : public UnitEffectBehavior {
	ENGINE_NODE(PlayerEffectBehavior, UnitEffectBehavior)
public:
	// Binds the player and remembers its index; returns the behaviour.
	virtual PlayerEffectBehavior& init(Unit& player, int player_index);
	// The distance the player just moved (bodies that move themselves only).
	virtual void on_moved(engine::Vector2 delta_position) { (void)delta_position; }

	int get_player_index() const { return _player_index; }

protected:
	int _player_index = -1;
};

} // namespace game
