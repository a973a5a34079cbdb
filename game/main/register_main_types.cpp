#include "game/main/register_main_types.h"

#include "game/global/entity_birth.h"
#include "game/global/entity_spawner.h"
#include "game/global/my_tile_map_limits.h"
#include "game/main/main.h"
#include "game/singletons/services.h"
#include "game/ui/hud/wave_timer.h"
#include "game/zones/wave_manager.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"

#include <memory>
#include <string>

namespace game {

namespace {

// A scene named by content path; a path that cannot be loaded is logged and leaves none.
std::shared_ptr<const engine::PackedScene> scene_at(const std::string& path, std::string_view owner) {
	engine::ResourceLoader* loader = Services::get().resource_loader();
	if (path.empty() || loader == nullptr) {
		return nullptr;
	}
	std::string error;
	auto scene = loader->load_as<engine::PackedScene>(path, &error);
	if (!scene) {
		engine::log_warning(std::string(owner) + ": scene \"" + path + "\" cannot be loaded: " + error);
	}
	return scene;
}

} // namespace

void register_main_types() {
	engine::ClassDB& db = engine::ClassDB::get();
	db.register_class<WaveTimer>();
	db.register_class<MyTileMapLimits>().property(
			"collider_depth", [](const MyTileMapLimits& limits) { return limits.collider_depth; },
			[](MyTileMapLimits& limits, int value) { limits.collider_depth = value; });
	db.register_class<WaveManager>().property(
			"elite_group", [](const WaveManager&) { return std::string(); },
			[](WaveManager& manager, const std::string& path) { manager.elite_group = WaveManager::load_group(path, true); });
	db.register_class<EntityBirth>()
			.property(
					"time_before_spawn", [](const EntityBirth& birth) { return birth.time_before_spawn; },
					[](EntityBirth& birth, double value) { birth.time_before_spawn = value; })
			.property(
					"birth_begin_sound", [](const EntityBirth& birth) { return birth.birth_begin_sound; },
					[](EntityBirth& birth, const std::string& value) { birth.birth_begin_sound = value; })
			.property(
					"birth_end_sound", [](const EntityBirth& birth) { return birth.birth_end_sound; },
					[](EntityBirth& birth, const std::string& value) { birth.birth_end_sound = value; })
			.property(
					"radius", [](const EntityBirth& birth) { return birth.radius; },
					[](EntityBirth& birth, double value) { birth.radius = value; });
	db.register_class<EntitySpawner>()
			.property(
					"player_scene", [](const EntitySpawner&) { return std::string(); },
					[](EntitySpawner& spawner, const std::string& path) {
						spawner.player_scene = scene_at(path, "EntitySpawner");
					})
			.property(
					"entity_birth_scene", [](const EntitySpawner&) { return std::string(); },
					[](EntitySpawner& spawner, const std::string& path) {
						spawner.entity_birth_scene = scene_at(path, "EntitySpawner");
					});
	db.register_class<Main>().property(
			"gold_bag_scene", [](const Main&) { return std::string(); },
			[](Main& main, const std::string& path) { main.gold_bag_scene = scene_at(path, "Main"); });
}

} // namespace game
