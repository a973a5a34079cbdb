#include "game/singletons/weapon_rules.h"

#include "game/singletons/utils.h"

namespace game {

double WeaponRules::get_scaling_stats_value(const ScalingStats& scaling_stats, int player_index) const {
	double total = 0.0;
	for (const auto& [stat, factor] : scaling_stats) {
		total += Utils::get().get_stat(stat, player_index) * factor;
	}
	return total;
}

} // namespace game
