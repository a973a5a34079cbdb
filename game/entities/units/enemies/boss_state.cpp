/*
 * Looks a phase's behaviours up by child name on each call; `Boss::init` does this once and keeps
 * references to them.
 */
#include "game/entities/units/enemies/boss_state.h"

#include "game/entities/units/enemies/attack_behaviors/attack_behavior.h"
#include "game/entities/units/movement_behaviors/movement_behavior.h"

namespace game {

MovementBehavior* BossState::get_movement_behavior() const { return get_node<MovementBehavior>("MovementBehavior"); }

AttackBehavior* BossState::get_attack_behavior() const { return get_node<AttackBehavior>("AttackBehavior"); }

} // namespace game
