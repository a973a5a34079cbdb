#pragma once

#include "game/weapons/shooting_data.h"

namespace game {

// A melee attack's timing: the thrust out (longer for far targets), the way
// back and the recoil.
class MeleeShootingData final : public ShootingData {
public:
	static constexpr double BASE_ATK_DURATION = 0.2;

	MeleeShootingData(const WeaponStats& stats, int player_index, bool use_global_stats = true);

	double range_factor = 0.0;
	double recoil_duration = 0.0;
	double back_duration = BASE_ATK_DURATION;

	// max(0, distance / clamp(70 × (1 + atk_spd / 3), 70, 120)).
	double get_range_factor(double distance) const;
	// Recomputes the range factor for a target that far, then the attack duration.
	void update_atk_duration(double distance);
	// atk_duration / 2 + back_duration + recoil_duration.
	double get_total_atk_duration() const override;
};

} // namespace game
