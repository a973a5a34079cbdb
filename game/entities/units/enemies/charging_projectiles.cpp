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
	behavior->shoot();
	return true;
}

} // namespace game
