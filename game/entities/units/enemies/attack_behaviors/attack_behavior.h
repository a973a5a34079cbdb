#pragma once

#include "game/global/behavior.h"

#include <string_view>

namespace game {

class Enemy;
class Unit;

// The attack an enemy performs. The enemy drives its current attack
// behaviour every fixed-rate update and at the key points of its shoot
// animation; every operation does nothing here.
//
// Shared rules of the attacks: cooldowns count fixed-rate ticks, a normal
// cooldown is drawn uniformly (global generator) within
// [max(1, cooldown - randomization), cooldown + randomization], and the
// target is in range when its distance, cut to whole pixels, lies within
// [min_range, max_range].
class AttackBehavior : public Behavior {
	ENGINE_NODE(AttackBehavior, Behavior)
public:
	Behavior& init(engine::Node2D& parent) override;

	// Every fixed-rate update while this is the owner's current attack (`delta` in seconds).
	virtual void physics_process(double delta) { (void)delta; }
	// Whenever one of the owner's animations ends, while this is its current attack.
	virtual void animation_finished(std::string_view anim_name) { (void)anim_name; }
	// The owner's shoot animation reached its start point.
	virtual void start_shoot() {}
	// The owner's shoot animation reached its firing point (variants also call it directly).
	virtual void shoot() {}
	// The behaviour lost its place (a boss phase) or its owner died: whatever
	// it changed on the owner for the length of an attack is put back.
	virtual void stop_attack() {}

	// The owning enemy, or null before `init` or once it is gone.
	Enemy* get_enemy() const;

	static double draw_cooldown(double cooldown, int max_cd_randomization);
	// `counter` falls by the ticks of `delta`, never below 0.
	static void count_down(double& counter, double delta);

protected:
	bool _is_target_in_range(int min_range, int max_range) const;
	// The owner's target, or null.
	Unit* _target() const;

	engine::NodeRef<Enemy> _enemy;
};

} // namespace game
