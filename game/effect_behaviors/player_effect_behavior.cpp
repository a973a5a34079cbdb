/*
 * Binds a player and its index; before `init` the index is -1.
 */
#include "game/effect_behaviors/player_effect_behavior.h"

#include "game/entities/units/unit/unit.h"

namespace game {

PlayerEffectBehavior& PlayerEffectBehavior::init(Unit& player, int player_index) {
	_parent = &player;
	_player_index = player_index;
	return *this;
}

} // namespace game
