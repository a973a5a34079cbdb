/*
 * Picks whether the next attack thrusts or sweeps: the stats set the first move, and _after_shoot
 * flips it only after Weapon::shoot has used it, so the range tested before a shot belongs to the
 * move that follows.
 */
#include "game/weapons/melee_weapon.h"

#include "game/weapons/melee_weapon_stats.h"

#include <cmath>

namespace game {

void MeleeWeapon::_ready() {
	if (const auto* base = dynamic_cast<const MeleeWeaponStats*>(stats.get())) {
		next_attack_type = base->attack_type;
	}
}

int MeleeWeapon::get_max_range() const {
	if (next_attack_type == MeleeAttackType::SWEEP && current_stats) {
		return current_stats->max_range;
	}
	return Weapon::get_max_range();
}

double MeleeWeapon::get_sweep_range(double attack_distance) { return std::trunc(attack_distance); }

void MeleeWeapon::_after_shoot() {
	const auto* base = dynamic_cast<const MeleeWeaponStats*>(stats.get());
	if (base && base->alternate_attack_type) {
		next_attack_type =
				next_attack_type == MeleeAttackType::THRUST ? MeleeAttackType::SWEEP : MeleeAttackType::THRUST;
	}
}

} // namespace game
