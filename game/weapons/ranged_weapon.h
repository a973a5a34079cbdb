#pragma once

#include "game/weapons/weapon.h"

namespace game {

// A weapon that fires projectiles; their hits and kills count for it.
class RangedWeapon : public Weapon {
	ENGINE_NODE(RangedWeapon, Weapon)
public:
	// Wires a projectile's hit (always) and kill (when something counts kills) reports to this weapon.
	void on_projectile_shot(engine::Node* projectile);
	// Some enemies answer ranged hits (the fly fires back).
	bool is_ranged_weapon() const override { return true; }

protected:
	void _ready();
};

} // namespace game
