#pragma once

#include "game/entities/entity.h"
#include "game/ui/menus/ingame/upgrades_ui.h"

#include "engine/core/math.h"
#include "engine/core/node_2d.h"
#include "engine/core/object.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class InputEvent;
class PackedScene;
class Timer;
} // namespace engine

namespace game {

class DamageVignette;
class ItemParentData;
class RetryWavePanel;
class UpgradeData;
class EffectsManager;
class EntitySpawner;
class FloatingTextManager;
class MyCamera;
class MyTileMap;
class MyTileMapLimits;
class Screenshaker;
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

	// Wave end and run outcome
public:
	static constexpr double LOST_RETRY_END_WAVE_DELAY = 1.5; // seconds, a lost wave that can be retried
	static constexpr double LOST_END_WAVE_DELAY = 2.5;
	static constexpr double WON_END_WAVE_DELAY = 3.0;
	static constexpr int LAST_BOSS_EXTRA_GROUPS_DURATION = 90; // seconds the endless extra groups spread over
	static constexpr std::string_view COOP_SHOP_SCENE = "scenes/ui/shop/coop_shop.json";
	static constexpr std::string_view END_RUN_SCENE = "scenes/ui/menus/run/end_run.json";
	static constexpr std::string_view COOP_END_RUN_SCENE = "scenes/ui/menus/run/coop_end_run.json";

	// The end of the wave, one way: playing until the clock runs out, every
	// player is dead or the last boss falls; cleaning up while the end-of-wave
	// delay runs; then the retry panel, or the upgrades screen and the
	// challenge pop-up waited for in turn, and the next scene.
	enum class WaveEndState { PLAYING, CLEANING_UP, RETRY_OFFERED, PROCESSING_OPTIONS, WAITING_CHALLENGE_POPUP, LEFT };

	// Scene settings: content paths of the sounds, one picked at random.
	std::vector<std::string> run_won_sounds;
	std::vector<std::string> run_lost_sounds;
	std::vector<std::string> end_wave_sounds;

	// The current wave is the zone's last; never in an endless run.
	bool is_last_wave() const;
	void _on_player_died(Entity* player, const Entity::DieArgs& args);
	void _on_WaveTimer_timeout();
	void clean_up_room(bool is_last_wave, bool is_run_lost, bool is_run_won);
	// Records the won run; runs once per won run.
	void apply_run_won();
	void manage_harvesting();
	void _on_HarvestingTimer_timeout();
	void _on_EndWaveTimer_timeout();
	void on_upgrade_selected(std::shared_ptr<UpgradeData> upgrade_data, std::shared_ptr<UpgradesUI::UpgradeToProcess> upgrade);
	void on_item_box_take_button_pressed(
			std::shared_ptr<ItemParentData> item_data, std::shared_ptr<UpgradesUI::ConsumableToProcess> consumable);
	void on_item_box_discard_button_pressed(
			std::shared_ptr<ItemParentData> item_data, std::shared_ptr<UpgradesUI::ConsumableToProcess> consumable);
	// The upgrades screen has nothing left to choose.
	void on_options_processed();
	// The challenge pop-up is gone; the end of the wave goes on if it waited for it.
	void on_challenge_popup_finished();

	bool is_run_lost() const { return _is_run_lost; }
	bool is_run_won() const { return _is_run_won; }
	WaveEndState get_wave_end_state() const { return _wave_end_state; }
	// The scene entered at the end of the wave; empty until it is chosen.
	const std::string& get_next_scene() const { return _next_scene; }
	// The level-ups and crates of this wave, per player, in the order gained;
	// the upgrades screen takes them off the front.
	UpgradesUI::UpgradeQueues& get_upgrades_to_process() { return _upgrades_to_process; }
	UpgradesUI::ConsumableQueues& get_consumables_to_process() { return _consumables_to_process; }

private:
	void _set_up_wave_end();
	void _connect_players_for_wave_end(std::shared_ptr<const Entity::PlayerList> players);
	// The last boss or elite of the final wave fell to a player.
	void _apply_last_boss_rule(Entity& boss);
	void _apply_stats_end_of_wave(int player_index);
	void _convert_stats_end_of_wave(int player_index);
	void _record_endless_wave();
	// What the gold bag gathers: cashed at once or flown in.
	void _gather_leftover_materials();
	void _deal_leftover_consumables();
	void _hand_builder_turrets_the_bag();
	double _charmed_enemies_harvest(int player_index) const;
	// Goes as far as the flags allow: the upgrades screen, the challenge pop-up, the next scene.
	void _advance_wave_end();
	bool _is_challenge_popup_shown() const;
	UpgradesUI* _get_upgrades_ui() const;
	std::vector<Unit*> _shuffled_live_players() const;
	int _live_player_count() const;
	void _play_random(const std::vector<std::string>& sounds, double volume_db, bool always_play) const;

	bool _is_run_lost = false;
	bool _is_run_won = false;
	bool _run_won_applied = false;
	bool _end_wave_timer_timedout = false;
	bool _options_processed = false;
	bool _showing_options = false;
	WaveEndState _wave_end_state = WaveEndState::PLAYING;
	std::string _next_scene;
	UpgradesUI::UpgradeQueues _upgrades_to_process;
	UpgradesUI::ConsumableQueues _consumables_to_process;
	engine::Timer* _end_wave_timer = nullptr;
	engine::Timer* _harvesting_timer = nullptr;
	UpgradesUI* _upgrades_ui = nullptr;
	UpgradesUI* _coop_upgrades_ui = nullptr;
	RetryWavePanel* _retry_wave = nullptr;
};

} // namespace game
