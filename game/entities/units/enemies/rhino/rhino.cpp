/*
 * Binds the boss's shooting behaviours once at set-up, then hands the current one to the volley
 * helper every physics tick.
 */
#include "game/entities/units/enemies/rhino/rhino.h"

#include "game/entities/units/enemies/attack_behaviors/shooting_attack_behavior.h"

namespace game {

void Rhino::_ready() {
	ChargingProjectiles::find_volleys(*this, _all_attack_behaviors, current_charging_projectile_behavior, _second_behavior);
}

void Rhino::_physics_process(double delta) {
	ShootingAttackBehavior* behavior = current_charging_projectile_behavior.get();
	charging_projectiles.update(*this, behavior, behavior ? behavior->cooldown : 0.0, delta);
}

void Rhino::on_state_changed(int new_state) {
	Boss::on_state_changed(new_state);
	// Without a second behaviour the first one stays in force.
	if (new_state == 0 && _second_behavior.get()) {
		current_charging_projectile_behavior = _second_behavior.get();
	}
}

} // namespace game
