#pragma once

#include "game/entities/units/enemies/boss.h"
#include "game/entities/units/enemies/attack_behaviors/shooting_attack_behavior.h"
#include "game/entities/units/enemies/charging_projectiles.h"

namespace game {

// A charging boss that fires its `ChargingShootProjectilesBehavior` every
// 15 ticks while locked in a charge.
class Mantis : public Boss {
	ENGINE_NODE(Mantis, Boss)
public:
	static constexpr double CHARGING_PROJECTILES_COOLDOWN = 15.0; // ticks
	ChargingProjectiles charging_projectiles;

protected:
	void _ready();
	void _physics_process(double delta);

private:
	engine::NodeRef<ShootingAttackBehavior> _charging_behavior;
};

} // namespace game
