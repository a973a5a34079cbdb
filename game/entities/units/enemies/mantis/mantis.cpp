/*
 * Hooks up the charging behaviour at set-up, then lets the helper fire it each physics tick at a
 * fixed pace instead of the behaviour's own cooldown.
 */
#include "game/entities/units/enemies/mantis/mantis.h"

#include "game/entities/units/enemies/attack_behaviors/shooting_attack_behavior.h"

namespace game {

void Mantis::_ready() {
	if (auto* behavior = get_node<ShootingAttackBehavior>("ChargingShootProjectilesBehavior")) {
		behavior->init(*this);
		_all_attack_behaviors.emplace_back(behavior);
		_charging_behavior = behavior;
	}
}

void Mantis::_physics_process(double delta) {
	charging_projectiles.update(*this, _charging_behavior.get(), CHARGING_PROJECTILES_COOLDOWN, delta);
}

} // namespace game
