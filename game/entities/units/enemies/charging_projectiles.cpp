/*
 * Times the volleys fired during a charge: `find_volleys` prepares the behaviours once, then the
 * owner passes the one in use to `update` on each tick.
 */
#include "game/entities/units/enemies/charging_projectiles.h"

#include "game/entities/units/enemies/attack_behaviors/attack_behavior.h"
#include "game/entities/units/enemies/attack_behaviors/shooting_attack_behavior.h"
#include "game/entities/units/enemies/enemy.h"

namespace game {

bool ChargingProjectiles::update(Enemy& owner, ShootingAttackBehavior* behavior, double pace, double delta) {
	AttackBehavior::count_down(current_projectiles_cooldown, delta);
	if (behavior == nullptr || owner.dead || !owner.is_move_locked() || current_projectiles_cooldown > 0.0) {
		return false;
	}
	current_projectiles_cooldown = pace;
	// Calls `shoot` directly, without the shoot animation or the behaviour's own cooldown, so
	// `pace` alone spaces these volleys.
	behavior->shoot();
	return true;
}

void ChargingProjectiles::find_volleys(Enemy& owner, std::vector<engine::NodeRef<AttackBehavior>>& attack_behaviors,
		engine::NodeRef<ShootingAttackBehavior>& first, engine::NodeRef<ShootingAttackBehavior>& second) {
	if (auto* found = owner.get_node<ShootingAttackBehavior>("ChargingShootProjectilesBehavior")) {
		// Bound to its owner before being listed, so the list receives only behaviours that have
		// been through `init`.
		found->init(owner);
		attack_behaviors.emplace_back(found);
		first = found;
	}
	if (auto* found = owner.get_node<ShootingAttackBehavior>("ChargingShootProjectilesBehavior2")) {
		found->init(owner);
		attack_behaviors.emplace_back(found);
		second = found;
	}
}

} // namespace game
