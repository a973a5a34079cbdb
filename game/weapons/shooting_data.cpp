/*
 * Turns attack speed into a fraction: a stat of 20 plus a modifier of 5 gives 0.25.
 */
#include "game/weapons/shooting_data.h"

#include "game/singletons/utils.h"
#include "game/weapons/weapon_stats.h"

namespace game {

ShootingData::ShootingData(const WeaponStats& stats, int player_index, bool use_global_stats) {
	if (use_global_stats) {
		atk_spd = (Utils::get().get_stat("stat_attack_speed", player_index) + stats.attack_speed_mod) / 100.0;
	}
}

} // namespace game
