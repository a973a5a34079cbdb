/*
 * Each physics step passes the current charging volley to `charging_projectiles`; `_ready` looks
 * up two volleys, and entering phase 0 switches to the second.
 */
#include "game/entities/units/enemies/croc/croc.h"

#include "game/entities/units/enemies/attack_behaviors/shooting_attack_behavior.h"

namespace game {

void Croc::_ready() {
	ChargingProjectiles::find_volleys(*this, _all_attack_behaviors, current_charging_projectile_behavior, _second_behavior);
}

void Croc::_physics_process(double delta) {
	ShootingAttackBehavior* behavior = current_charging_projectile_behavior.get();
	charging_projectiles.update(*this, behavior, CHARGING_PROJECTILES_COOLDOWN, delta);
}

void Croc::on_state_changed(int new_state) {
	Boss::on_state_changed(new_state);
	// If no second volley was found, the current one stays in use.
	if (new_state == 0 && _second_behavior.get()) {
		current_charging_projectile_behavior = _second_behavior.get();
	}
}

} // namespace game
