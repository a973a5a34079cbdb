/*
 * Builds the arguments that set a player's structure range beside what the builder turret needs
 * next, taking the threshold from that turret's own level rule.
 */
#include "game/effects/items/builder_turret_upgrade_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/items/builder_turret_effect.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

namespace game {

std::vector<std::string> BuilderTurretUpgradeEffect::get_args(int player_index) const {
	const int needed = BuilderTurretEffect::get_next_level_requirement(player_index);
	// TOP_LEVEL_REQUIREMENT marks that no level is left, so it is shown as "-" and not as a
	// number. A range of 160 gives "300" here, and a range of 300 gives "-".
	const std::string needed_text =
			needed == BuilderTurretEffect::TOP_LEVEL_REQUIREMENT ? std::string("-") : Utils::whole_to_text(needed);
	const engine::Variant& range = RunData::get().get_player_effect("structure_range", player_index);
	// The stored range can be real or whole, so the formatter is chosen by its type.
	const std::string range_text =
			range.is_real() ? Utils::real_to_text(range.as_real()) : Utils::whole_to_text(range.as_int());
	return {
			Utils::whole_to_text(value),
			effect_helpers::tr_upper(key),
			needed_text,
			tr("STRUCTURE_RANGE"),
			range_text,
			needed_text,
	};
}

} // namespace game
