#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

// What effect texts ask of the weapon stat computation. A stand-in for the
// weapon service: this base sums full stats times their factors.
class WeaponRules {
public:
	using ScalingStats = std::vector<std::pair<std::string, double>>; // [stat key, factor]

	virtual ~WeaponRules() = default;
	// The damage a weapon gains from its scaling stats for this player.
	virtual double get_scaling_stats_value(const ScalingStats& scaling_stats, int player_index) const;
};

} // namespace game
