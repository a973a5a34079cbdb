#pragma once

#include "game/global/behavior.h"

namespace game {

class Weapon;

// The part of a weapon node that plays its attacks. Hands out the weapon's
// attack ids (1, 2, 3, ... within its life, one wave), which its hitbox and
// every projectile of an attack carry.
class WeaponShootingBehavior : public Behavior {
	ENGINE_NODE(WeaponShootingBehavior, Behavior)
public:
	// One attack at a target `distance` pixels away; nothing here.
	virtual void shoot(double distance) { (void)distance; }
	// The owner as a weapon, or null.
	Weapon* get_weapon() const;

protected:
	int _get_next_attack_id() { return _next_attack_id++; }

private:
	int _next_attack_id = 1;
};

} // namespace game
