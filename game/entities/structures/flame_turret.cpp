/*
 * Lowers the live damage to 1 at set-up, leaving `base_stats` untouched.
 */
#include "game/entities/structures/flame_turret.h"

#include "game/weapons/ranged_weapon_stats.h"

namespace game {

void FlameTurret::_ready() {
	if (stats) {
		stats->damage = 1;
	}
}

} // namespace game
