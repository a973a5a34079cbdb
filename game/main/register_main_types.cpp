#include "game/main/register_main_types.h"

#include "game/global/entity_birth.h"
#include "game/global/entity_spawner.h"
#include "game/global/my_tile_map_limits.h"
#include "game/main/main.h"
#include "game/singletons/services.h"
#include "game/ui/hud/wave_timer.h"
#include "game/ui/menus/ingame/auto_upgrades_ui.h"
#include "game/ui/menus/ingame/retry_wave_panel.h"
#include "game/ui/menus/run/end_run_screen.h"
#include "game/ui/menus/shop/shop_screen.h"
#include "game/zones/wave_manager.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"

#include <memory>
#include <string>
#include <vector>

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

engine::VariantList to_list(const std::vector<std::string>& paths) {
	engine::VariantList list;
	for (const std::string& path : paths) {
		list.emplace_back(path);
	}
	return list;
}

std::vector<std::string> to_paths(const engine::VariantList& list) {
	std::vector<std::string> paths;
	for (const engine::Variant& path : list) {
		if (path.is_string()) {
			paths.push_back(path.as_string());
		}
	}
	return paths;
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
	db.register_class<Main>()
			.property(
					"gold_bag_scene", [](const Main&) { return std::string(); },
					[](Main& main, const std::string& path) { main.gold_bag_scene = scene_at(path, "Main"); })
			.property(
					"run_won_sounds", [](const Main& main) { return to_list(main.run_won_sounds); },
					[](Main& main, const engine::VariantList& list) { main.run_won_sounds = to_paths(list); })
			.property(
					"run_lost_sounds", [](const Main& main) { return to_list(main.run_lost_sounds); },
					[](Main& main, const engine::VariantList& list) { main.run_lost_sounds = to_paths(list); })
			.property(
					"end_wave_sounds", [](const Main& main) { return to_list(main.end_wave_sounds); },
					[](Main& main, const engine::VariantList& list) { main.end_wave_sounds = to_paths(list); });
	db.register_class<UpgradesUI>();
	db.register_class<AutoUpgradesUI>().property(
			"is_coop_ui", [](const AutoUpgradesUI& ui) { return ui.is_coop_ui; },
			[](AutoUpgradesUI& ui, bool value) { ui.is_coop_ui = value; });
	db.register_class<RetryWavePanel>();
	db.register_class<ShopScreen>().property(
			"is_coop", [](const ShopScreen& shop) { return shop.is_coop; },
			[](ShopScreen& shop, bool value) { shop.is_coop = value; });
	db.register_class<EndRunScreen>().property(
			"is_coop", [](const EndRunScreen& screen) { return screen.is_coop; },
			[](EndRunScreen& screen, bool value) { screen.is_coop = value; });
}

} // namespace game
