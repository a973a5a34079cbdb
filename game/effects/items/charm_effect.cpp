/*
 * Builds the charm text, deriving the chance from the player's current stat when `key` names one.
 */
#include "game/effects/items/charm_effect.h"

#include "game/singletons/utils.h"

#include <cmath>

namespace game {

std::vector<std::string> CharmEffect::get_args(int player_index) const {
	std::int64_t chance = value;
	std::string scaling;
	if (!key.empty()) {
		const Utils& utils = Utils::get();
		const double factor = static_cast<double>(value) / 100.0;
		// The fraction is dropped, not rounded: `value` 50 with a stat of 7 gives 3.5, shown as 3.
		chance = static_cast<std::int64_t>(std::trunc(factor * utils.get_stat(key, player_index)));
		scaling = utils.get_scaling_stat_icon_text(key, factor, false);
	}
	return {Utils::whole_to_text(value2), Utils::whole_to_text(chance), scaling,
			Utils::whole_to_text(Utils::CHARM_DURATION)};
}

} // namespace game
