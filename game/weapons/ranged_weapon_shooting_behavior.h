#pragma once

#include "game/weapons/weapon_shooting_behavior.h"

#include "engine/core/math.h"
#include "engine/core/signal.h"

#include <optional>

namespace game {

class PlayerProjectile;

// A ranged weapon's attack: one volley of the live stats' projectiles, all
// with one attack id, then the sprite's recoil out and back.
class RangedWeaponShootingBehavior : public WeaponShootingBehavior {
	ENGINE_NODE(RangedWeaponShootingBehavior, WeaponShootingBehavior)
public:
	// Every projectile right after it is made; the weapon wires its hits.
	engine::Signal<engine::Node*> projectile_shot;

	// `distance` is not used. Returns once the volley is out and the recoil started.
	void shoot(double distance) override;
	// One projectile from the muzzle along `rotation` (the weapon's when none).
	engine::Node* shoot_projectile(std::optional<double> rotation = std::nullopt,
			engine::Vector2 knockback = engine::Vector2());
};

} // namespace game
