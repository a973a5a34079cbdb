/*
 * Lets the turret's shot go off without a target and turns it into a signal asking for fruit.
 */
#include "game/entities/structures/garden.h"

#include "game/weapons/ranged_weapon_stats.h"

namespace game {

// A cooldown of exactly 0 counts as ready.
bool Garden::should_shoot() const { return stats && _cooldown <= 0.0 && !_is_shooting; }

void Garden::shoot() {
	if (!stats) {
		return;
	}
	++_nb_shots_taken;
	_play_sound(stats->shooting_sounds, stats->sound_db_mod, 0.2);
	wanted_to_spawn_fruit.emit(get_global_position());
}

} // namespace game
