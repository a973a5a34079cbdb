#pragma once

#include "engine/core/node_2d.h"

namespace game {

class AttackBehavior;
class MovementBehavior;

// One phase of a boss: a child of the boss's `States`, in phase order. The
// phase starts when the boss's health falls to `hp_start` of its maximum or
// after `timer_start` state checks, whichever comes first; it brings its
// children `MovementBehavior` and `AttackBehavior`.
class BossState : public engine::Node2D {
	ENGINE_NODE(BossState, engine::Node2D)
public:
	double hp_start = 0.5;     // share of the maximum health
	double timer_start = 45.0; // state checks since the boss was made

	// Null when the scene lacks the child.
	MovementBehavior* get_movement_behavior() const;
	AttackBehavior* get_attack_behavior() const;
};

} // namespace game
