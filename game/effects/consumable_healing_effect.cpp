/*
 * Adds the player's bonus to a consumable's healing and emits the total on one of two run signals,
 * gradual or immediate.
 */
#include "game/effects/consumable_healing_effect.h"

#include "game/singletons/run_data.h"

#include <algorithm>

namespace game {

void ConsumableHealingEffect::apply(int player_index) {
	RunData& run = RunData::get();
	const std::int64_t bonus = run.get_player_effect("consumable_heal", player_index).as_int();
	// A negative bonus can at most cancel the healing: value 3 with bonus -5 gives 0, and nothing
	// is emitted.
	const int total = static_cast<int>(std::max<std::int64_t>(0, value + bonus));
	if (total == 0) {
		return;
	}
	const int duration = static_cast<int>(run.get_player_effect("consumable_heal_over_time", player_index).as_int());
	if (duration > 0) {
		run.heal_over_time_effect.emit(total, duration, player_index);
	} else {
		run.healing_effect.emit(total, player_index, std::string());
	}
}

} // namespace game
