#pragma once

#include "game/weapons/weapon.h"
#include "game/weapons/weapon_enums.h"

namespace game {

// A weapon that strikes with its own hitbox: a thrust or a sweep, switching
// between the two after every attack when its stats say so.
class MeleeWeapon : public Weapon {
	ENGINE_NODE(MeleeWeapon, Weapon)
public:
	MeleeAttackType next_attack_type = MeleeAttackType::THRUST;

	// A sweep reaches only `max_range`; a thrust 50 pixels more.
	int get_max_range() const override;
	// Turned by hand only between attacks.
	bool should_rotate_manual() const override { return !_is_shooting; }
	// The length of a sweep at that attack distance: its whole pixels.
	static double get_sweep_range(double attack_distance);

protected:
	void _ready();
	void _after_shoot() override;
};

} // namespace game
