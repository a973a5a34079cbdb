/*
 * Fires the charging behaviour's volleys through a shared helper, at a pace taken from that
 * behaviour.
 */
#include "game/entities/units/enemies/lamprey/lamprey.h"

#include "game/entities/units/enemies/attack_behaviors/shooting_attack_behavior.h"

namespace game {

void Lamprey::_ready() {
	if (auto* behavior = get_node<ShootingAttackBehavior>("ChargingShootProjectilesBehavior")) {
		behavior->init(*this);
		_all_attack_behaviors.emplace_back(behavior);
		_charging_behavior = behavior;
	}
}

void Lamprey::_physics_process(double delta) {
	ShootingAttackBehavior* behavior = _charging_behavior.get();
	// With no such child, null and a cooldown of 0.0 are passed.
	charging_projectiles.update(*this, behavior, behavior ? behavior->cooldown : 0.0, delta);
}

} // namespace game
