#pragma once

namespace game {

class WeaponStats;

// The timing of one attack, built afresh from a stats record for each
// attack and each cooldown text; it keeps no reference to the record.
class ShootingData {
public:
	virtual ~ShootingData() = default;

	double atk_spd = 0.0;      // attack speed as a fraction
	double atk_duration = 0.0; // seconds

	// Seconds from the start of an attack to the weapon being back at rest.
	virtual double get_total_atk_duration() const { return atk_duration; }

protected:
	// `atk_spd` = (the player's "stat_attack_speed" + the record's
	// `attack_speed_mod`) / 100 with `use_global_stats`, else 0.
	ShootingData(const WeaponStats& stats, int player_index, bool use_global_stats);
};

} // namespace game
