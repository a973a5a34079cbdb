#pragma once

#include "game/entities/entity.h"
#include "game/ui/hud/player_ui_elements.h"

#include "engine/core/math.h"
#include "engine/core/node_2d.h"
#include "engine/core/object.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class InputEvent;
class PackedScene;
class Timer;
} // namespace engine

namespace game {

class DamageVignette;
class EffectsManager;
class EntitySpawner;
class FloatingTextManager;
class MyCamera;
class MyTileMap;
class MyTileMapLimits;
class Screenshaker;
class UIDimScreen;
class UIWaveTimerLabel;
class Unit;
class WaveData;
class WaveManager;
class WaveTimer;
class ZoneData;

// The controller of the wave scene: one instance lives for exactly one wave.
// Its set-up prepares the arena for the current zone and wave of the run
// (map size, walls, camera bounds, the wave clock), starts the wave manager
// and lets the entity spawner place the players; then it gives each player
// the health and gold the wave starts with. Each fixed-rate tick it runs the
// half-wave conversion once. Other scripts reach it as the current scene.
//
// Children found by name (missing ones are skipped): `Entities`, `Births`,
// `EntitySpawner`, `WaveManager`, `WaveTimer`, `Camera` with its
// `Screenshaker`, `TileMap`, `TileMapLimits`, `EffectsManager`,
// `FloatingTextManager`, `EffectBehaviors`, `DamageVignetteLayer/DamageVignette`,
// `UI/HUD/WaveContainer/CurrentWaveLabel` and the unique `FPSLabel`.
class Main : public engine::Node2D {
	ENGINE_NODE(Main, engine::Node2D)
public:
	static constexpr int EDGE_SIZE = 96;
	static constexpr int MIN_MAP_SIZE = 12;
	static constexpr double MOUSE_DIST_FROM_PLAYER_MANUAL_AIM = 200.0;
	static constexpr double LAST_BOSS_WAVE_END_DELAY = 0.1; // seconds

	// Scene settings.
	std::shared_ptr<const engine::PackedScene> gold_bag_scene;
	engine::Vector2 override_gold_bag_pos; // the zero point: none

	Main();
	~Main() override;

	bool show_manual_cursor() const;
	// One player's stats everywhere they are cached (weapons and structures
	// reload through their own classes once those exist).
	void reload_stats(int player_index);
	void reload_all_player_stats();
	engine::Vector2 get_gold_bag_pos() const;
	// The whole wave scene is replaced by the scene at `path`.
	void _change_scene(const std::string& path);

	void _on_EntitySpawner_players_spawned(std::shared_ptr<const Entity::PlayerList> players);
	// Option hooks of the pause menu's gameplay page; players no longer in the scene are skipped.
	void on_character_highlighting_changed();
	void on_weapon_highlighting_changed();
	void on_lock_coop_camera_changed(bool value);
	void _on_PauseMenu_paused();

	void _on_EntitySpawner_enemy_spawned(Entity* enemy);
	void _on_EntitySpawner_neutral_spawned(Entity* neutral);
	// Connected before the spawner's own handler, so the dying unit is still in its lists.
	void _on_enemy_died(Entity* enemy, const Entity::DieArgs& args);
	void on_stats_updated(int player_index);

	const std::vector<engine::NodeRef<Unit>>& get_players() const { return _players; }
	const std::shared_ptr<ZoneData>& get_zone() const { return _zone; }
	bool is_cleaning_up() const { return _cleaning_up; }
	bool is_half_wave_converted() const { return _convert_stats_half_wave_proced; }
	int get_next_gold_player() const { return _next_gold_player; }
	// Times `reload_stats` ran per player (read by tests and the pause menu's refresh).
	const std::array<int, 4>& get_reload_counts() const { return _reload_counts; }

	// The zone's size in tiles once the players' "map_size" effects apply:
	// each side times 1 + sum / 100, cut, and never below MIN_MAP_SIZE.
	static void scale_map(ZoneData& zone, long long map_size_sum);
	// The wave clock's duration: 1 s with instant waves, else the wave's;
	// a debug duration other than -1 wins over both.
	static double get_wave_duration(const WaveData& wave);

protected:
	void _ready();
	void _physics_process(double delta);
	void _input(engine::InputEvent& event);

private:
	void _set_up_player(Unit& player, int player_index);
	void _apply_start_wave_gold(int player_index);
	void _convert_half_wave();
	void _aim_with_gamepad();
	// Hits on the unit show effects and texts; `shake_as_player` picks the shaker's handler.
	void _connect_visual_effects(Unit& unit, bool shake_as_player);

	bool _cleaning_up = false;
	bool _convert_stats_half_wave_proced = false;
	bool _is_horde_wave = false;
	int _next_gold_player = 0;
	std::array<int, 4> _reload_counts{};
	std::vector<engine::NodeRef<Unit>> _players;
	std::shared_ptr<ZoneData> _zone;
	std::shared_ptr<WaveData> _wave_data;

	// Own scene children, found at set-up.
	EntitySpawner* _entity_spawner = nullptr;
	WaveManager* _wave_manager = nullptr;
	WaveTimer* _wave_timer = nullptr;
	MyCamera* _camera = nullptr;
	MyTileMap* _tile_map = nullptr;
	MyTileMapLimits* _tile_map_limits = nullptr;
	Screenshaker* _screenshaker = nullptr;
	EffectsManager* _effects_manager = nullptr;
	FloatingTextManager* _floating_text_manager = nullptr;
	DamageVignette* _damage_vignette = nullptr;
	engine::Node* _entities = nullptr;
	engine::Node* _births = nullptr;
	engine::Node* _effect_behaviors = nullptr;

	// Arena view
public:
	// The wave clock label turns red when the last seconds start ticking.
	void on_tick_started();
	// A child added under `Items`: a material's pick-up shows its burst and its boost.
	void _on_Items_child_entered_tree(engine::Node* node);
	// HUD records, index = player index.
	const std::vector<PlayerUIElements>& get_players_ui() const { return _players_ui; }
	static constexpr engine::Color CLOCK_TICKING_COLOR{1.0, 0.25, 0.2, 1.0};

private:
	// From `_ready`, once the arena is laid: backdrop, HUD, clock label and ticking, rows, dim overlay.
	void _set_up_view();
	// From `_on_EntitySpawner_players_spawned`: each player's HUD corner and the bar over the character.
	void _set_up_players_view();
	// An enemy's own signals to the effects and texts.
	void _connect_enemy_view(Entity& enemy);
	// At the fixed rate: the bars over the characters follow them, life bar colours, the clean-up's dim.
	void _update_view();
	// The world point under the bonus-gold counter's anchor, or the map's centre without a HUD.
	engine::Vector2 _view_gold_bag_pos() const;

	std::vector<PlayerUIElements> _players_ui;
	engine::Node* _hud = nullptr;
	UIDimScreen* _dim_screen = nullptr;
	UIWaveTimerLabel* _wave_timer_label = nullptr;
	engine::ObjectRef _gold_bag_anchor; // a Control of the HUD
	engine::Node* _player_life_bars = nullptr;
	bool _view_cleaned_up = false;
};

} // namespace game
