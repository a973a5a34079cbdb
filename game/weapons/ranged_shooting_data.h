#pragma once

#include "game/weapons/shooting_data.h"

namespace game {

// A ranged attack's timing: the recoil out and back.
class RangedShootingData final : public ShootingData {
public:
	// `atk_duration` = 2 × the record's `recoil_duration`.
	RangedShootingData(const WeaponStats& stats, int player_index, bool use_global_stats = true);
};

} // namespace game
