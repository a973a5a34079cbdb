/*
 * Loads the offspring scene when its path is set, and sends the spawn requests from the death
 * handler after the base class has handled the death.
 */
#include "game/entities/units/enemies/spawner/spawner.h"

#include "game/singletons/services.h"
#include "game/singletons/zone_service.h"

#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"

namespace game {

void Spawner::set_enemy_to_spawn_path(const std::string& path) {
	_enemy_to_spawn_path = path;
	// Cleared first, so an empty path or a failed load does not leave the previous scene in place.
	enemy_to_spawn = nullptr;
	if (path.empty()) {
		return;
	}
	if (engine::ResourceLoader* loader = Services::get().resource_loader()) {
		std::string error;
		enemy_to_spawn = loader->load_as<engine::PackedScene>(path, &error);
		if (!enemy_to_spawn) {
			engine::log_error("Spawner: " + error);
		}
	}
}

void Spawner::die(const DieArgs& args) {
	// Checked before the base call, so a repeated death asks for no second brood.
	if (dead) {
		Enemy::die(args);
		return;
	}
	Enemy::die(args);
	if (args.cleaning_up) {
		return;
	}
	const int charmed_by = get_charmed_by_player_index();
	for (int i = 0; i < NB_SPAWNED_ON_DEATH; ++i) {
		const engine::Vector2 at = ZoneService::get().get_rand_pos_in_area(get_global_position(), SPAWN_AREA);
		wanted_to_spawn_an_enemy.emit(enemy_to_spawn, at, this, charmed_by);
	}
}

} // namespace game
