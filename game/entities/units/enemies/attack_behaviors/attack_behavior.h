#pragma once

#include "game/global/behavior.h"

#include <string_view>

namespace game {

// The attack an enemy performs. The enemy drives its current attack
// behaviour every fixed-rate update and at the key points of its shoot
// animation; every operation does nothing here.
class AttackBehavior : public Behavior {
	ENGINE_NODE(AttackBehavior, Behavior)
public:
	// Every fixed-rate update while this is the owner's current attack (`delta` in seconds).
	virtual void physics_process(double delta) { (void)delta; }
	// Whenever one of the owner's animations ends, while this is its current attack.
	virtual void animation_finished(std::string_view anim_name) { (void)anim_name; }
	// The owner's shoot animation reached its start point.
	virtual void start_shoot() {}
	// The owner's shoot animation reached its firing point (variants also call it directly).
	virtual void shoot() {}
};

} // namespace game
