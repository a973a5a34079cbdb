/*
 * Times a ranged attack by its recoil alone: a recoil_duration of 0.1 gives 0.2 seconds.
 */
#include "game/weapons/ranged_shooting_data.h"

#include "game/weapons/weapon_stats.h"

namespace game {

RangedShootingData::RangedShootingData(const WeaponStats& stats, int player_index, bool use_global_stats)
		: ShootingData(stats, player_index, use_global_stats) {
	atk_duration = 2.0 * stats.recoil_duration;
}

} // namespace game
