/*
 * Runs one wave from set-up to the point where its clock and signals take over. `_ready` finds the
 * scene's children, resets the run's per-wave state, sizes the arena, starts the clock and finally
 * hands over to the spawner. The spawner's signals carry the set-up on: players get their starting
 * health, gold and stats, and enemies and neutrals are wired as they appear. After that the fixed
 * tick drives aiming, the view and the half-wave conversion, while the run's `stats_updated` leads
 * to `reload_stats`. A missing child leaves a null pointer, which is tested before it is
 * dereferenced.
 */
#include "game/main/main.h"

#include "game/effect_behaviors/scene_effect_behavior.h"
#include "game/effects/items/convert_stat_effect.h"
#include "game/entities/structures/structure.h"
#include "game/entities/units/player/player.h"
#include "game/entities/units/unit/unit.h"
#include "game/global/effects_manager.h"
#include "game/global/entity_spawner.h"
#include "game/global/my_camera.h"
#include "game/global/my_tile_map.h"
#include "game/global/my_tile_map_limits.h"
#include "game/global/screenshaker.h"
#include "game/items/effect_behavior_data.h"
#include "game/items/item_enums.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/effect_behavior_service.h"
#include "game/singletons/endless_rules.h"
#include "game/singletons/input_service.h"
#include "game/singletons/linked_stats.h"
#include "game/singletons/music_manager.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/ui/hud/wave_timer.h"
#include "game/visual_effects/damage_vignette.h"
#include "game/visual_effects/floating_text_manager.h"
#include "game/weapons/weapon.h"
#include "game/zones/wave_manager.h"
#include "game/zones/backgrounds/background_data.h"
#include "game/zones/wave_data.h"
#include "game/zones/zone_data.h"

#include "engine/core/canvas_item.h"
#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/core/strings.h"
#include "engine/core/translation.h"
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

namespace game {

Main::Main() = default;
Main::~Main() = default;

// Changes the zone in place, so a second call would scale the scaled size again. A side of 25
// tiles with a sum of 25 becomes 31 (31.25 cut); with a sum of -60 it would come to 10 and is held
// at 12.
void Main::scale_map(ZoneData& zone, long long map_size_sum) {
	const double coef = 1.0 + static_cast<double>(map_size_sum) / 100.0;
	zone.width = std::max(MIN_MAP_SIZE, static_cast<int>(zone.width * coef));
	zone.height = std::max(MIN_MAP_SIZE, static_cast<int>(zone.height * coef));
}

double Main::get_wave_duration(const WaveData& wave) {
	double duration = RunData::get().instant_waves ? 1.0 : static_cast<double>(wave.wave_duration);
	const double debug_duration = DebugService::get().flags.custom_wave_duration;
	if (debug_duration != -1.0) {
		duration = debug_duration;
	}
	return duration;
}

void Main::_ready() {
	_entities = get_node_or_null("Entities");
	_births = get_node_or_null("Births");
	_entity_spawner = get_node<EntitySpawner>("EntitySpawner");
	_wave_manager = get_node<WaveManager>("WaveManager");
	_wave_timer = get_node<WaveTimer>("WaveTimer");
	_camera = get_node<MyCamera>("Camera");
	_tile_map = get_node<MyTileMap>("TileMap");
	_tile_map_limits = get_node<MyTileMapLimits>("TileMapLimits");
	_screenshaker = get_node<Screenshaker>("Camera/Screenshaker");
	_effects_manager = get_node<EffectsManager>("EffectsManager");
	_floating_text_manager = get_node<FloatingTextManager>("FloatingTextManager");
	_damage_vignette = get_node<DamageVignette>("DamageVignetteLayer/DamageVignette");
	_effect_behaviors = get_node_or_null("EffectBehaviors");
	RunData& run = RunData::get();
	const DebugFlags& debug = DebugService::get().flags;

	// 1-4: frame counter, the spawner's hand-over, music, wave clock display.
	if (auto* fps = get_node<engine::CanvasItem>("%FPSLabel")) {
		fps->set_visible(debug.display_fps);
	}
	// Connected well before the spawner's `init` at the end of this method, so that units spawned
	// from there already reach these handlers.
	if (_entity_spawner) {
		_entity_spawner->players_spawned.connect(this, &Main::_on_EntitySpawner_players_spawned);
		_entity_spawner->enemy_spawned.connect(this, &Main::_on_EntitySpawner_enemy_spawned);
		_entity_spawner->neutral_spawned.connect(this, &Main::_on_EntitySpawner_neutral_spawned);
	}
	MusicManager::get().tween(0.0);
	if (debug.hide_wave_timer) {
		if (auto* container = get_node<engine::CanvasItem>("UI/HUD/WaveContainer")) {
			container->hide();
		}
	}
	// 5-10: the run's per-wave state.
	run.on_wave_start();
	_convert_stats_half_wave_proced = false;
	// The lower bound of 1 keeps the modulus from being zero when the run has no players; the
	// result is then index 0.
	_next_gold_player = static_cast<int>(Utils::get().randi() % static_cast<std::uint32_t>(std::max(1, run.get_player_count())));
	// 8: the backdrop, the HUD and the floor take the run's background.
	_set_up_view();
	if (_tile_map) {
		if (auto background = std::dynamic_pointer_cast<BackgroundData>(run.get_background())) {
			_tile_map->set_floor_texture(background->tiles_sprite);
			_tile_map->set_outline_color(background->outline_color);
		}
	}
	TempStats::get().reset();
	run.stats_updated.connect(this, &Main::on_stats_updated);
	_set_up_loot();
	_set_up_stat_effects();
	// 11: the gold bag.
	if (gold_bag_scene) {
		// This has to follow `_set_up_view`, because without an override the bag's position comes
		// from the HUD. The bag joins the tree before it is placed, so that its global position is
		// worked out against its parent. A scene whose root is not a Node2D is added but not
		// moved.
		if (std::unique_ptr<engine::Node> bag = gold_bag_scene->instantiate()) {
			auto& added = add_child(std::move(bag));
			if (auto* bag_2d = dynamic_cast<engine::Node2D*>(&added)) {
				bag_2d->set_global_position(get_gold_bag_pos());
			}
		}
	}
	// 12-14: this wave's copy of the zone, sized by the players' effects; walls.
	ZoneService& zones = ZoneService::get();
	if (std::shared_ptr<ZoneData> zone = zones.get_zone_data(run.current_zone)) {
		// A copy, because `scale_map` writes into it: the zone handed out by the service keeps its
		// unscaled size.
		_zone = std::make_shared<ZoneData>(*zone);
	} else {
		_zone = std::make_shared<ZoneData>();
	}
	_wave_data = zones.get_wave_data(run.current_zone, run.current_wave);
	if (!_wave_data) {
		engine::log_error("Main: no wave " + std::to_string(run.current_wave) + " in zone " +
				std::to_string(run.current_zone) + "; the wave has no groups");
		// An empty record stands in, since the clock's duration below dereferences `_wave_data`;
		// the wave then runs without groups instead of crashing.
		_wave_data = std::make_shared<WaveData>();
	}
	// The size must be final before the floor, the walls, the service's current zone and the
	// maximum position are derived from it, or they would disagree about where the map ends.
	scale_map(*_zone, run.sum_all_player_effects("map_size"));
	if (_tile_map) {
		_tile_map->init(*_zone);
	}
	if (_tile_map_limits) {
		_tile_map_limits->init(*_zone);
	}
	zones.set_current_zone(_zone);
	zones.current_zone_max_position = {
			_zone->width * static_cast<double>(Utils::TILE_SIZE), _zone->height * static_cast<double>(Utils::TILE_SIZE)};
	// 15-17: wave label, clock, wave manager.
	if (auto* label = get_node<engine::Label>("UI/HUD/WaveContainer/CurrentWaveLabel")) {
		const std::string text = Services::get().translations().translate("WAVE");
		label->set_text(engine::strings::to_upper(engine::TranslationServer::format(text, {std::to_string(run.current_wave)})));
	}
	if (_wave_timer) {
		_wave_timer->wait_time = get_wave_duration(*_wave_data);
		_wave_timer->one_shot = true;
		_wave_timer->start();
	}
	if (_wave_manager && _wave_timer) {
		if (_entity_spawner) {
			// Connected before the manager's `init`, so that a group timing reached from then on
			// finds the spawner listening.
			_wave_manager->group_spawn_timing_reached.connect(
					_entity_spawner, &EntitySpawner::on_group_spawn_timing_reached);
		}
		_wave_manager->init(*_wave_timer, _zone, _wave_data);
	}
	// 21: the camera may show EDGE_SIZE past the map, twice that on top (the HUD).
	if (_camera) {
		const engine::Rect2 rect = zones.get_current_zone_rect();
		// The 3 in the height is two edges on top plus one below. A map 1000 high that starts at y
		// = 0 gets bounds from -192 to 1096.
		const engine::Rect2 bounds(rect.position.x - EDGE_SIZE, rect.position.y - 2 * EDGE_SIZE,
				rect.size.x + 2 * EDGE_SIZE, rect.size.y + 3 * EDGE_SIZE);
		_camera->init(bounds, static_cast<double>(EDGE_SIZE), run.is_coop_run);
		_camera->make_current();
		// The stored setting goes through the same hook as the menu option, which keeps the
		// inversion (locked means not dynamic) in one place.
		on_lock_coop_camera_changed(Services::get().settings().lock_coop_camera);
	}
	// 23, 26.
	if (Services::get().settings().manual_aim) {
		InputService::get().set_hide_mouse(false);
	}
	_is_horde_wave = EndlessRules::is_elite_wave(run, static_cast<int>(EliteType::HORDE));
	// 28: scene effect behaviours.
	engine::ResourceLoader* loader = Services::get().resource_loader();
	for (const auto& entry : EffectBehaviorService::get().scene_effect_behaviors) {
		if (!entry || !loader || !_effect_behaviors) {
			continue;
		}
		auto scene = loader->load_as<engine::PackedScene>(entry->scene);
		std::unique_ptr<SceneEffectBehavior> behavior = scene ? scene->instantiate_as<SceneEffectBehavior>() : nullptr;
		if (!behavior) {
			engine::log_warning("Main: scene effect behaviour \"" + entry->scene + "\" builds none; skipped");
			continue;
		}
		// `init` runs before `add_child`, so a behaviour already has its spawner and wave manager
		// when it enters the tree. Either pointer may be null if the scene lacks that child.
		SceneEffectBehavior& made = behavior->init(_entity_spawner, _wave_manager);
		(void)made;
		_effect_behaviors->add_child(std::move(behavior));
	}
	_set_up_wave_end();
	// 29: the players.
	if (_entity_spawner && _entities && _births && _wave_timer) {
		_entity_spawner->init(*_entities, *_births, zones.current_zone_min_position, zones.current_zone_max_position,
				_wave_data, *_wave_timer);
	} else {
		engine::log_error("Main: the wave scene lacks its spawner, containers or clock; nothing will spawn");
	}
}

// Second half of the set-up, for what needs live players. Each player's health is set before the
// half-health check further down reads it, and stat changes are gathered in `changed` so that one
// round of `stats_updated` goes out after all players are done. A null list leaves the wave with
// no players.
void Main::_on_EntitySpawner_players_spawned(std::shared_ptr<const Entity::PlayerList> players) {
	_players.clear();
	if (players) {
		_players.assign(players->begin(), players->end());
	}
	std::vector<engine::NodeRef<Entity>> targets;
	for (const engine::NodeRef<Unit>& player : _players) {
		targets.emplace_back(player.get());
	}
	if (_camera) {
		_camera->targets = targets;
	}
	if (_floating_text_manager) {
		_floating_text_manager->players = targets;
		RunData::get().levelled_up.connect(_floating_text_manager, &FloatingTextManager::on_levelled_up);
	}
	EffectBehaviorService::get().update_active_effect_behaviors();
	_set_up_players_view();
	RunData& run = RunData::get();
	if (_damage_vignette && _players.size() > 1) {
		_damage_vignette->active = false;
	}
	for (int i = 0; i < static_cast<int>(_players.size()); ++i) {
		// A player whose node is already gone skips the body set-up, but the gold rule still
		// applies, as it needs only the index.
		if (Unit* player = _players[static_cast<std::size_t>(i)].get()) {
			_set_up_player(*player, i);
		}
		_apply_start_wave_gold(i);
	}
	bool changed = false;
	for (int i = 0; i < run.get_player_count(); ++i) {
		// Held by reference, so the empty list assigned below replaces the run's own list and the
		// entries count for this wave only. An entry is a stat name followed by an amount; entries
		// of another shape are passed over and cleared with the rest.
		engine::Variant& next_wave = run.get_player_effects(i)["stats_next_wave"];
		if (next_wave.is_list() && !next_wave.as_list().empty()) {
			for (const engine::Variant& entry : next_wave.as_list()) {
				if (entry.is_list() && entry.as_list().size() >= 2 && entry.as_list()[0].is_string()) {
					TempStats::get().add_stat(entry.as_list()[0].as_string(), static_cast<int>(entry.as_list()[1].as_int()), i);
					changed = true;
				}
			}
			next_wave = engine::VariantList();
		}
		// The call stands on the left of `||` on purpose: with `changed` first, short-circuiting
		// would skip the check for every player after the first change.
		changed = check_half_health_stats(i) || changed;
	}
	if (changed) {
		run.emit_stats_updated();
	}
	run.reset_weapons_dmg_dealt();
	run.reset_weapons_tracked_value_this_wave();
	run.reset_cache();
}

void Main::_on_EntitySpawner_enemy_spawned(Entity* enemy) {
	if (enemy) {
		// Before the spawner's own handler: a dying boss is still counted among the living.
		enemy->died.connect(this, &Main::_on_enemy_died, engine::Connect::FIRST);
		_wire_enemy_stat_effects(*enemy);
	}
	// The cast of a null pointer gives null, so a null enemy falls through both blocks.
	if (auto* unit = dynamic_cast<Unit*>(enemy)) {
		_connect_visual_effects(*unit, false);
	}
}

void Main::_on_enemy_died(Entity* enemy, const Entity::DieArgs& args) {
	// Runs ahead of the guard, so that deaths in the clean-up or without a player's doing also
	// reach the count of the living. The boss rule below is for kills by a player while the wave
	// is still being played.
	_on_living_enemy_died();
	if (_cleaning_up || !enemy || !_entity_spawner || args.cleaning_up || !args.enemy_killed_by_player) {
		return;
	}
	const bool is_boss = std::any_of(_entity_spawner->bosses.begin(), _entity_spawner->bosses.end(),
			[enemy](const engine::NodeRef<Entity>& boss) { return boss.get() == enemy; });
	if (is_boss) {
		_apply_last_boss_rule();
	}
}

void Main::_set_up_player(Unit& player, int player_index) {
	RunData& run = RunData::get();
	const int max_health = player.max_stats.health;
	const double start_pct = run.get_player_effect("hp_start_wave", player_index).as_real();
	// The fraction is cut and the result is at least 1, so nobody starts the wave dead: 15 maximum
	// health at 50 percent gives 7, and at 0 percent gives 1.
	int health = std::max(1, static_cast<int>(max_health * (start_pct / 100.0)));
	engine::Variant& next_wave = run.get_player_effects(player_index)["hp_start_next_wave"];
	// 100 means that nothing is pending. Another value replaces the usual start percentage instead
	// of multiplying with it, and is set back to 100 so that it is used once.
	if (next_wave.as_real() != 100.0) {
		health = std::max(1, static_cast<int>(max_health * (next_wave.as_real() / 100.0)));
		next_wave = 100;
	}
	player.current_stats.health = health;
	if (auto* body = dynamic_cast<Player*>(&player)) {
		body->check_hp_regen();
	}
	// Health was written straight into `current_stats`, so the signal is sent by hand to tell
	// those listening.
	player.health_updated.emit(&player, player.current_stats.health, player.max_stats.health);
	if (auto* body = dynamic_cast<Player*>(&player); body && _floating_text_manager) {
		body->healed.connect(_floating_text_manager, &FloatingTextManager::on_healed);
	}
	_connect_visual_effects(player, true);
	_set_up_player_stat_effects(player, player_index);
}

void Main::_connect_visual_effects(Unit& unit, bool shake_as_player) {
	if (_screenshaker) {
		unit.took_damage.connect(_screenshaker,
				shake_as_player ? &Screenshaker::_on_player_took_damage : &Screenshaker::_on_unit_took_damage);
	}
	if (_effects_manager) {
		unit.took_damage.connect(_effects_manager, &EffectsManager::on_unit_took_damage);
	}
	if (_floating_text_manager) {
		unit.took_damage.connect(_floating_text_manager, &FloatingTextManager::on_unit_took_damage);
	}
}

void Main::_on_EntitySpawner_neutral_spawned(Entity* neutral) {
	if (neutral) {
		_wire_neutral_stat_effects(*neutral);
	}
	if (auto* unit = dynamic_cast<Unit*>(neutral)) {
		_connect_visual_effects(*unit, false);
	}
}

// A positive percentage pays out up to the zone's last wave, and a negative one always takes. With
// 150 gold, 20 percent adds 30 and tracks it; with 75 gold, -50 percent takes 37, since -37.5 is
// cut towards zero. Past the last wave a positive percentage does nothing and any negative one
// becomes -100, which takes all the gold.
void Main::_apply_start_wave_gold(int player_index) {
	RunData& run = RunData::get();
	double pct = run.get_player_effect("gain_pct_gold_start_wave", player_index).as_real();
	const bool past_last_wave = run.current_wave > run.nb_of_waves;
	if (pct < 0.0 && past_last_wave) {
		pct = -100.0;
	}
	if (!((pct > 0.0 && !past_last_wave) || pct < 0.0)) {
		return;
	}
	const int amount = static_cast<int>(std::trunc(run.get_player_gold(player_index) * pct / 100.0));
	run.add_gold(amount, player_index);
	if (pct > 0.0) {
		run.add_tracked_value(player_index, "item_piggy_bank", amount);
	}
}

void Main::_physics_process(double) {
	_aim_with_gamepad();
	_update_view();
	// The flag makes the conversion happen once per wave. A stopped clock is left out because its
	// remaining time does not tell how far the wave has come. A 60 second wave converts on the
	// first tick with 30 seconds or less remaining.
	if (_convert_stats_half_wave_proced || !_wave_timer || _wave_timer->is_stopped()) {
		return;
	}
	if (_wave_timer->get_time_left() <= _wave_timer->get_wait_time() / 2.0) {
		_convert_half_wave();
	}
}

void Main::_aim_with_gamepad() {
	// A solo player aiming by hand with a gamepad: the pointer stands where
	// the right stick points, around the player (raised to the body's middle).
	if (_cleaning_up) {
		return;
	}
	Utils& utils = Utils::get();
	const ProgressData& progress = ProgressData::get();
	for (int i = 0; i < static_cast<int>(_players.size()); ++i) {
		auto* aiming = dynamic_cast<Player*>(_players[static_cast<std::size_t>(i)].get());
		if (aiming && progress.is_manual_aim(i) && utils.is_player_using_gamepad(i)) {
			// A stick at rest reads as the zero vector, which has no direction, so the last aimed
			// direction is kept until the stick moves again.
			if (const engine::Vector2 stick = utils.get_player_rjoy_vector(i); stick != engine::Vector2()) {
				aiming->gamepad_attack_vector = stick.normalized();
			}
		}
	}
	// From here on only a solo run counts: there is one pointer, so co-op players aim by
	// `gamepad_attack_vector` alone.
	if (RunData::get().is_coop_run || _players.empty() || !_camera) {
		return;
	}
	const auto* player = dynamic_cast<Player*>(_players[0].get());
	if (!player || !progress.is_manual_aim(0) || !utils.is_player_using_gamepad(0)) {
		return;
	}
	const engine::Vector2 stick = utils.get_player_rjoy_vector(0);
	if (stick == engine::Vector2()) {
		return;
	}
	if (engine::Input* input = engine::Input::current()) {
		// The offsets are added in screen space, after the camera's transform, so the camera does
		// not scale them. With the player at (640, 360) on screen and the stick held right, the
		// pointer goes to (840, 328).
		const engine::Vector2 screen = _camera->world_to_screen(player->get_global_position());
		input->warp_mouse(screen + engine::Vector2(0.0, -32.0) + player->gamepad_attack_vector * MOUSE_DIST_FROM_PLAYER_MANUAL_AIM);
	}
}

void Main::_convert_half_wave() {
	// Set before any work, so the wave's conversion counts as done even when no player has
	// anything to convert.
	_convert_stats_half_wave_proced = true;
	RunData& run = RunData::get();
	for (int i = 0; i < run.get_player_count(); ++i) {
		// A player's conversions are collected first and passed on in a single call; entries that
		// are not a `ConvertStatEffect` are ignored, and a player without any causes no call.
		std::vector<StatConversion> conversions;
		for (const engine::Variant& entry : run.get_player_effect("convert_stats_half_wave", i).as_list()) {
			if (const auto* effect = entry.as<ConvertStatEffect>()) {
				conversions.push_back(effect->to_conversion());
			}
		}
		if (!conversions.empty()) {
			Utils::get().convert_stats(conversions, i, false);
		}
	}
}

void Main::_input(engine::InputEvent& event) {
	auto* key = dynamic_cast<engine::InputEventKey*>(&event);
	// Handled before the guard below, so the time scale keys also work in co-op and during the
	// clean-up.
	if (key && key->pressed && DebugService::get().flags.enable_time_scale_buttons && get_tree()) {
		if (key->keycode == engine::key::KEY_1) {
			get_tree()->set_time_scale(0.5);
		} else if (key->keycode == engine::key::KEY_2) {
			get_tree()->set_time_scale(1.0);
		} else if (key->keycode == engine::key::KEY_3) {
			get_tree()->set_time_scale(2.0);
		}
	}
	if (_cleaning_up || RunData::get().is_coop_run) {
		return;
	}
	const Settings& settings = Services::get().settings();
	InputService& input = InputService::get();
	// Aiming on press takes precedence over plain manual aim. The pointer then shows only while
	// the player is aiming, with the right stick pushed or the left button held. The input's
	// current state is polled rather than this event, so any event brings the pointer's visibility
	// up to date.
	if (settings.manual_aim_on_mouse_press) {
		engine::Input* state = engine::Input::current();
		if (!state) {
			return;
		}
		if (Utils::get().is_player_using_gamepad(0)) {
			const bool at_rest = !state->is_action_pressed("rjoy_left_0") && !state->is_action_pressed("rjoy_right_0") &&
					!state->is_action_pressed("rjoy_up_0") && !state->is_action_pressed("rjoy_down_0");
			input.set_hide_mouse(at_rest);
		} else {
			input.set_hide_mouse(!state->is_mouse_button_pressed(engine::MouseButton::LEFT));
		}
	} else {
		input.set_hide_mouse(!settings.manual_aim);
	}
}

void Main::on_character_highlighting_changed() {
	for (const auto& ref : _players) {
		if (auto* player = dynamic_cast<Player*>(ref.get()); player && player->is_inside_tree()) {
			player->update_highlight();
		}
	}
}

void Main::on_weapon_highlighting_changed() {
	for (const auto& ref : _players) {
		if (auto* player = dynamic_cast<Player*>(ref.get()); player && player->is_inside_tree()) {
			player->update_weapon_highlighting();
		}
	}
}

void Main::on_lock_coop_camera_changed(bool value) {
	if (_camera) {
		_camera->dynamic_camera_enabled = !value;
	}
}

void Main::_on_PauseMenu_paused() { reload_all_player_stats(); }

bool Main::show_manual_cursor() const { return ProgressData::get().is_manual_aim(0) && !_cleaning_up; }

void Main::on_stats_updated(int player_index) { reload_stats(player_index); }

// Rebuilds from the inside out: the player's own stats, then the linked stats, then the weapons
// and structures that come on top. Keep this order when adding a step, or the later ones may work
// from numbers older than the change. An index outside the four player slots is ignored.
void Main::reload_stats(int player_index) {
	if (player_index < 0 || player_index >= static_cast<int>(_reload_counts.size())) {
		return;
	}
	++_reload_counts[static_cast<std::size_t>(player_index)];
	// These stats were initialised for earlier player stats; once emptied, the cache has to be
	// filled anew.
	_proj_on_death_stat_caches[static_cast<std::size_t>(player_index)].clear();
	Player* player = _get_player_body(player_index);
	// The body may be missing, for instance before the players have spawned. The linked stats and
	// structures are still refreshed, which is why the body is tested twice around the reset.
	if (player) {
		player->update_player_stats();
	}
	LinkedStats::get().reset_player(player_index);
	if (player) {
		for (Weapon* weapon : player->get_current_weapons()) {
			weapon->init_stats(false);
		}
	}
	if (_entity_spawner) {
		for (const engine::NodeRef<Entity>& ref : _entity_spawner->structures) {
			// The spawner keeps the structures of all players in one list, so those of other
			// players are filtered out here.
			if (auto* structure = dynamic_cast<Structure*>(ref.get()); structure && structure->player_index == player_index) {
				structure->reload_data();
			}
		}
	}
}

void Main::reload_all_player_stats() {
	for (int i = 0; i < RunData::get().get_player_count(); ++i) {
		reload_stats(i);
	}
}

engine::Vector2 Main::get_gold_bag_pos() const {
	// The zero point stands for no override, so an override cannot place the bag exactly at the
	// origin.
	if (override_gold_bag_pos != engine::Vector2()) {
		return override_gold_bag_pos;
	}
	return _view_gold_bag_pos();
}

void Main::_change_scene(const std::string& path) {
	// Outside a tree there is nothing to switch, and the call does nothing.
	if (engine::SceneTree* tree = get_tree()) {
		tree->change_scene_to_file(path);
	}
}

} // namespace game
