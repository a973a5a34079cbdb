/*
 * Works out the builder turret's level from structure range and adds details of the holder's
 * weapon to the ordinary turret text. The level rule lives in get_level alone; the next
 * requirement is found by using that level as an index into the same table, so the two cannot
 * disagree.
 */
#include "game/effects/items/builder_turret_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/combat_node_hooks.h"
#include "game/singletons/weapon_service.h"

namespace game {

// Counts the thresholds reached, which relies on LEVEL_REQUIREMENTS being in ascending order. A
// range of 160 passes 30 and 150, stops at 300 and gives 2. The bound is tested first so the index
// stays inside the table.
int BuilderTurretEffect::get_level(double structure_range) {
	int level = 0;
	while (level < MAX_LEVEL && structure_range >= LEVEL_REQUIREMENTS[level]) {
		++level;
	}
	return level;
}

int BuilderTurretEffect::get_next_level_requirement_for(double structure_range) {
	const int level = get_level(structure_range);
	// Level 2 reads index 2, which is 300. Level 3 has no entry, so the marker value is returned
	// instead of reading past the end.
	return level >= MAX_LEVEL ? TOP_LEVEL_REQUIREMENT : LEVEL_REQUIREMENTS[level];
}

int BuilderTurretEffect::get_next_level_requirement(int player_index) {
	return get_next_level_requirement_for(RunData::get().get_player_effect("structure_range", player_index).as_real());
}

std::string BuilderTurretEffect::get_text(int player_index, bool colored) {
	const std::string weapon_block = WeaponService::get().node_hooks().get_builder_turret_stats_text(player_index);
	const std::string line = TurretEffect::get_text(player_index, colored);
	return weapon_block.empty() ? line : weapon_block + "\n" + line;
}

std::vector<std::string> BuilderTurretEffect::get_args(int player_index) const {
	std::vector<std::string> args = TurretEffect::get_args(player_index);
	const std::string weapon = WeaponService::get().node_hooks().get_best_ranged_weapon_name(player_index);
	// One argument is pushed in either case, so the argument count does not depend on having a
	// weapon.
	args.push_back(weapon.empty() ? "-" : effect_helpers::tr_upper(weapon));
	return args;
}

} // namespace game
