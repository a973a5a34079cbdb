/*
 * Works out a melee attack's durations from attack speed and distance.
 */
#include "game/weapons/melee_shooting_data.h"

#include "game/weapons/weapon_stats.h"

#include <algorithm>

namespace game {

MeleeShootingData::MeleeShootingData(const WeaponStats& stats, int player_index, bool use_global_stats)
		: ShootingData(stats, player_index, use_global_stats), recoil_duration(stats.recoil_duration) {
	// Starts from the full range; a later call with a real distance replaces this value.
	update_atk_duration(stats.max_range);
	// Attack speed 1 gives 0.2 / 4 = 0.05. Zero or less keeps 0.2, as the divisor would reach zero
	// at -1/3.
	back_duration = atk_spd > 0.0 ? BASE_ATK_DURATION / (1.0 + 3.0 * atk_spd) : BASE_ATK_DURATION;
}

double MeleeShootingData::get_range_factor(double distance) const {
	return std::max(0.0, distance / std::clamp(70.0 * (1.0 + atk_spd / 3.0), 70.0, 120.0));
}

void MeleeShootingData::update_atk_duration(double distance) {
	range_factor = get_range_factor(distance);
	// At attack speed 0 and distance 140 the factor is 140 / 70 = 2, so the duration is 0.2 + 0.3
	// = 0.5. From speed 1.9 up the first part stays at 0.01.
	atk_duration = std::max(0.01, BASE_ATK_DURATION - atk_spd / 10.0) + range_factor * 0.15;
}

double MeleeShootingData::get_total_atk_duration() const {
	return atk_duration / 2.0 + back_duration + recoil_duration;
}

} // namespace game
