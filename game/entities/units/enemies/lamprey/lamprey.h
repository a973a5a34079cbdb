#pragma once

#include "game/entities/units/enemies/charging_projectiles.h"
#include "game/entities/units/enemies/enemy.h"

namespace game {

class ShootingAttackBehavior;

// A charging enemy that sprays volleys of its `ChargingShootProjectilesBehavior`
// along each charge, one every `cooldown` ticks of that behaviour.
class Lamprey : public Enemy {
	ENGINE_NODE(Lamprey, Enemy)
public:
	ShootingAttackBehavior* get_charging_behavior() const { return _charging_behavior.get(); }
	ChargingProjectiles charging_projectiles;

protected:
	void _ready();
	void _physics_process(double delta);

private:
	engine::NodeRef<ShootingAttackBehavior> _charging_behavior;
};

} // namespace game
