#pragma once

#include "game/entities/units/enemies/boss.h"
#include "game/entities/units/enemies/attack_behaviors/shooting_attack_behavior.h"
#include "game/entities/units/enemies/charging_projectiles.h"

namespace game {

// A charging boss that fires a shooting behaviour while locked in a charge,
// paced by that behaviour's own `cooldown`: `ChargingShootProjectilesBehavior`,
// replaced from phase 0 on by `ChargingShootProjectilesBehavior2`.
class Rhino : public Boss {
	ENGINE_NODE(Rhino, Boss)
public:
	ChargingProjectiles charging_projectiles;

	void on_state_changed(int new_state) override;
	ShootingAttackBehavior* get_current_charging_projectile_behavior() const {
		return current_charging_projectile_behavior.get();
	}

	engine::NodeRef<ShootingAttackBehavior> current_charging_projectile_behavior;

protected:
	void _ready();
	void _physics_process(double delta);

private:
	engine::NodeRef<ShootingAttackBehavior> _second_behavior;
};

} // namespace game
