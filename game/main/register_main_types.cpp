/*
 * Makes the game's node types known to the engine's class database, together with the properties a
 * scene can set on them. Most properties are a pair of small functions: the reader gives plain
 * data, and the writer stores it or turns a path or record into a loaded scene or effect. Input
 * that cannot be used is logged where it is converted and leaves the field empty, so the code that
 * uses these fields has to expect null. register_game_types is the full sequence, from the
 * engine's own types to the wave scene.
 */
#include "game/main/register_main_types.h"

#include "game/global/entity_birth.h"
#include "game/global/entity_spawner.h"
#include "game/global/my_tile_map_limits.h"
#include "game/effects/effect_registry.h"
#include "game/effects/items/structure_effect.h"
#include "game/main/main.h"
#include "game/singletons/services.h"
#include "game/entities/register_entity_types.h"
#include "game/ui/hud/register_hud_types.h"
#include "game/ui/menus/global/register_global_menu_types.h"
#include "game/visual_effects/register_visual_effect_types.h"
#include "game/ui/hud/wave_timer.h"
#include "game/ui/menus/ingame/auto_upgrades_ui.h"
#include "game/ui/menus/ingame/retry_wave_panel.h"
#include "game/ui/menus/run/end_run_screen.h"
#include "game/ui/menus/shop/shop_screen.h"
#include "game/zones/wave_manager.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/resource_loader.h"
#include "engine/ui/register_ui_types.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

namespace {

// A scene named by content path; a path that cannot be loaded is logged and leaves none.
std::shared_ptr<const engine::PackedScene> scene_at(const std::string& path, std::string_view owner) {
	engine::ResourceLoader* loader = Services::get().resource_loader();
	// An empty path means that no scene is set, and without a loader none can be fetched; both
	// give null without a warning.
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

// A scene's list of paths; entries that are no text are logged and left out.
std::vector<std::string> paths_of(const engine::VariantList& list) {
	// The order is kept and a bad entry leaves no gap: two paths with a number between them give a
	// list of two.
	std::vector<std::string> paths;
	for (const engine::Variant& value : list) {
		if (value.is_string()) {
			paths.push_back(value.as_string());
		} else {
			engine::log_warning("Main: a path in a list is no text; skipped");
		}
	}
	return paths;
}

// The way back from paths_of, for the property readers.
engine::VariantList list_of(const std::vector<std::string>& paths) {
	return engine::VariantList(paths.begin(), paths.end());
}

// A structure effect written in the scene as an effect record; anything else is logged and leaves none.
std::shared_ptr<StructureEffect> structure_effect_of(const engine::VariantMap& record) {
	// The cast gives null both for a record that makes no effect and for one that makes an effect
	// of another kind, so one test covers the two.
	auto effect = std::dynamic_pointer_cast<StructureEffect>(Services::get().effect_registry().instantiate(record));
	if (!effect) {
		engine::log_warning("Main: a structure effect of the scene is no structure effect record; none is spawned");
	}
	return effect;
}

// A field that was never set reads as an empty record instead of being dereferenced.
engine::VariantMap record_of(const std::shared_ptr<StructureEffect>& effect) {
	return effect ? effect->serialize() : engine::VariantMap();
}

// The loot settings of the wave scene: pick-up scenes, the structures that
// deaths queue, the material looks and the scene's sounds.
void register_loot_properties(engine::ClassDB::Builder<Main>& main) {
	// The scene properties read back as empty text, because the field keeps the loaded scene and
	// not the path it came from. Writing that text back would clear the scene.
	main.property(
			"gold_scene", [](const Main&) { return std::string(); },
			[](Main& m, const std::string& path) { m.gold_scene = scene_at(path, "Main"); });
	main.property(
			"consumable_scene", [](const Main&) { return std::string(); },
			[](Main& m, const std::string& path) { m.consumable_scene = scene_at(path, "Main"); });
	main.property(
			"turret_effect", [](const Main& m) { return record_of(m.turret_effect); },
			[](Main& m, const engine::VariantMap& record) { m.turret_effect = structure_effect_of(record); });
	main.property(
			"landmines_effect", [](const Main& m) { return record_of(m.landmines_effect); },
			[](Main& m, const engine::VariantMap& record) { m.landmines_effect = structure_effect_of(record); });
	main.property(
			"gold_sprites",
			[](const Main& m) {
				engine::VariantList list;
				for (const engine::TextureRef& texture : m.gold_sprites) {
					list.emplace_back(texture.path());
				}
				return list;
			},
			[](Main& m, const engine::VariantList& list) {
				// Writing replaces the whole list; without the clear, a second write would add to
				// the first.
				m.gold_sprites.clear();
				for (const std::string& path : paths_of(list)) {
					m.gold_sprites.emplace_back(path);
				}
			});
	main.property(
			"level_up_sound", [](const Main& m) { return m.level_up_sound; },
			[](Main& m, const std::string& path) { m.level_up_sound = path; });
	// The five sound lists differ only in name and member, so one loop registers them through
	// member pointers. The functions capture the pointer by value, since they are kept and called
	// long after the loop has ended.
	for (auto [name, field] : {std::pair{"gold_pickup_sounds", &Main::gold_pickup_sounds},
				 std::pair{"gold_alt_pickup_sounds", &Main::gold_alt_pickup_sounds},
				 std::pair{"run_won_sounds", &Main::run_won_sounds}, std::pair{"run_lost_sounds", &Main::run_lost_sounds},
				 std::pair{"end_wave_sounds", &Main::end_wave_sounds}}) {
		main.property(
				name, [field](const Main& m) { return list_of(m.*field); },
				[field](Main& m, const engine::VariantList& list) { m.*field = paths_of(list); });
	}
}

// The screens between waves and at the run's end.
void register_between_waves_types(engine::ClassDB& db) {
	db.register_class<UpgradesUI>();
	db.register_class<AutoUpgradesUI>().property(
			"is_coop_ui", [](const AutoUpgradesUI& ui) { return ui.is_coop_ui; },
			[](AutoUpgradesUI& ui, bool value) { ui.is_coop_ui = value; });
	db.register_class<RetryWavePanel>();
	// One class serves both the solo and the co-op scene; this flag, set in the scene, tells them
	// apart, as it does for the end-of-run screen.
	db.register_class<ShopScreen>().property(
			"is_coop", [](const ShopScreen& shop) { return shop.is_coop; },
			[](ShopScreen& shop, bool value) { shop.is_coop = value; });
	db.register_class<EndRunScreen>().property(
			"is_coop", [](const EndRunScreen& screen) { return screen.is_coop; },
			[](EndRunScreen& screen, bool value) { screen.is_coop = value; });
}

} // namespace

void register_main_types() {
	// register_game_types has already registered the HUD types when it gets here, so
	// register_hud_types runs twice on that path and has to allow it.
	register_hud_types(); // the wave scene holds the HUD
	engine::ClassDB& db = engine::ClassDB::get();
	db.register_class<WaveTimer>();
	db.register_class<MyTileMapLimits>().property(
			"collider_depth", [](const MyTileMapLimits& limits) { return limits.collider_depth; },
			[](MyTileMapLimits& limits, int value) { limits.collider_depth = value; });
	// The path is turned into a group as soon as it is written, and reads back as empty text.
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
	// Both scenes are loaded when the property is set, not at the first spawn, so a wrong path
	// shows up in the log while the scene is being loaded.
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
	// The builder is kept in a variable because register_loot_properties goes on adding properties
	// to the same class.
	auto main = db.register_class<Main>();
	main.property(
			"gold_bag_scene", [](const Main&) { return std::string(); },
			[](Main& m, const std::string& path) { m.gold_bag_scene = scene_at(path, "Main"); });
	register_loot_properties(main);
	register_between_waves_types(db);
}

// The engine's core and physics types come first, as the game's types are built on them. The wave
// scene's types come last, after the entities, menus and effects.
void register_game_types() {
	engine::register_core_types();
	engine::register_physics_types();
	register_entity_types();
	engine::register_ui_types();
	register_global_menu_types();
	register_visual_effect_types();
	register_hud_types();
	register_main_types();
}

} // namespace game
