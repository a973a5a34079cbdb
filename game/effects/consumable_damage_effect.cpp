/*
 * Emits the damage signal for `value` plus the healing bonus: 3 and 2 give 5, while 0 or less
 * emits nothing.
 */
#include "game/effects/consumable_damage_effect.h"

#include "game/singletons/run_data.h"

namespace game {

void ConsumableDamageEffect::apply(int player_index) {
	RunData& run = RunData::get();
	const std::int64_t damage = value + run.get_player_effect("consumable_heal", player_index).as_int();
	if (damage > 0) {
		run.damage_effect.emit(static_cast<int>(damage), player_index, false, false);
	}
}

} // namespace game
