#pragma once

#include "engine/core/object.h"

#include <vector>

namespace game {

class AttackBehavior;
class Enemy;
class ShootingAttackBehavior;

// The pace of the volleys some kinds fire while locked in a charge: a tick
// counter that falls every fixed-rate update and, whenever the owner is
// locked, alive and the counter is at 0, is set to the pace and fires the
// behaviour in use. The counter is not reset between charges, so a charge
// that starts while it runs fires its first volley when it reaches 0.
class ChargingProjectiles {
public:
	// One fixed-rate update; true when a volley was fired.
	bool update(Enemy& owner, ShootingAttackBehavior* behavior, double pace, double delta);
	// Readies the two volleys of the owner's scene, "ChargingShootProjectilesBehavior"
	// and "ChargingShootProjectilesBehavior2", and lists them among its attack
	// behaviours; a missing one is left unset.
	static void find_volleys(Enemy& owner, std::vector<engine::NodeRef<AttackBehavior>>& attack_behaviors,
			engine::NodeRef<ShootingAttackBehavior>& first, engine::NodeRef<ShootingAttackBehavior>& second);
	double current_projectiles_cooldown = 0.0; // ticks
};

} // namespace game
