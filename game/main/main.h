#pragma once

#include "game/entities/entity.h"
#include "game/entities/entity_type.h"
#include "game/entities/units/unit/hit_type.h"
#include "game/main/consumable_to_process.h"
#include "game/main/upgrade_to_process.h"
#include "game/ui/hud/player_ui_elements.h"
#include "game/ui/menus/ingame/upgrades_ui.h"

#include "engine/core/math.h"
#include "engine/core/node_2d.h"
#include "engine/core/object.h"
#include "engine/core/texture_ref.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class InputEvent;
class PackedScene;
class Sound;
class Timer;
} // namespace engine

namespace game {

class Consumable;
class ConsumableData;
class DamageVignette;
class ItemParentData;
class RetryWavePanel;
class UpgradeData;
class EffectsManager;
class EntitySpawner;
class FloatingTextManager;
class Gold;
class Item;
class MyCamera;
class MyTileMap;
class MyTileMapLimits;
class Player;
class RangedWeaponStats;
class Screenshaker;
class UIDimScreen;
class UIWaveTimerLabel;
class Stats;
class StructureEffect;
class TakeDamageArgs;
class Unit;
class WaveData;
class WaveManager;
class WaveTimer;
class ZoneData;
struct DamageResult;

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

	// Loot and pick-ups
	static constexpr int MAX_GOLDS = 50;            // materials on the ground before new ones merge into old ones
	static constexpr double MIN_GOLD_CHANCE = 0.5;  // the floor of a material value, as a share of its base
	static constexpr int GOLD_SPRITE_COUNT = 11;    // material looks drawn from
	static constexpr double STRUCTURE_AREA_ON_DEATH = 200.0; // landmines and tree turrets fall this close

	// Scene settings: pick-up scenes, the structures that deaths queue, the
	// material looks and the scene's sounds (content paths, loaded at set-up).
	std::shared_ptr<const engine::PackedScene> gold_scene;
	std::shared_ptr<const engine::PackedScene> consumable_scene;
	std::shared_ptr<StructureEffect> turret_effect;
	std::shared_ptr<StructureEffect> landmines_effect;
	std::vector<engine::TextureRef> gold_sprites;
	std::vector<std::string> gold_pickup_sounds;
	std::vector<std::string> gold_alt_pickup_sounds;
	std::string level_up_sound;
	std::vector<std::string> run_won_sounds;
	std::vector<std::string> run_lost_sounds;
	std::vector<std::string> end_wave_sounds;

	// The share of kills that drop materials: 1.0 before wave 5, then
	// max(0.5, 1 - wave x 0.015), x 0.65 in a horde wave; 1.0 for a unit that
	// always drops consumables.
	static double get_material_chance(int wave, bool is_horde_wave, bool always_drop_consumables);
	// What a drop of `base_value` materials is worth: co-op share, the
	// players' averaged drop effects, at least MIN_GOLD_CHANCE of the base;
	// with a unit, its behaviours' modifiers and the killer's distance bonus.
	double get_gold_value(
			EntityType entity_type, const Entity::DieArgs& args, double base_value, const Unit* unit = nullptr) const;
	// The crate chance of one drop, `crates_dropped` crates having fallen this wave.
	static double get_crate_chance(const Stats& stats, int crates_dropped);
	// Deals `value` out one unit at a time from `first_player` on (a fraction
	// counts as a whole unit); returns each player's share and leaves
	// `first_player` on the player whose turn comes next.
	static std::vector<int> hand_out(double value, int& first_player, int player_count);
	// Who opens a shared crate: from `random_start`, each index from 0 up
	// whose queue is strictly shorter than the receiver's takes it over.
	static int get_shared_crate_receiver(const std::vector<int>& queue_sizes, int random_start);
	// The experience bar's value and maximum: the whole experience modulo the
	// need rounded up, out of the need; {0, 0} (an empty bar) for a need of 0 or less.
	static std::pair<int, int> get_xp_bar_values(double current_xp, double max_xp);

	void spawn_loot(Unit& unit, EntityType entity_type, const Entity::DieArgs& args);
	void spawn_gold(double value, engine::Vector2 pos, double spread);
	void spawn_consumables(Unit& unit);
	void on_gold_picked_up(Item* gold, int player_index);
	void on_consumable_picked_up(Item* consumable, int player_index);
	void on_levelled_up(int player_index);
	void on_xp_added(double current_xp, double max_xp, int player_index);
	void on_player_wanted_to_spawn_gold(int value, engine::Vector2 pos, int spread);
	void on_structure_wanted_to_spawn_fruit(engine::Vector2 pos);
	// Handlers of every spawned enemy's `took_damage` and every tree's `died`.
	void _on_enemy_took_damage(Unit* unit, int value, engine::Vector2 knockback_direction, double knockback_amount,
			bool is_crit, bool is_dodge, bool is_protected, bool armor_did_something, const TakeDamageArgs& args,
			HitType hit_type);
	void _on_neutral_died(Entity* neutral, const Entity::DieArgs& args);

	// Materials on the ground in spawn order (builder turrets wait until it is empty).
	const std::vector<engine::NodeRef<Gold>>& get_golds() const { return _golds; }
	int count_golds_on_ground() const;
	const std::vector<engine::NodeRef<Consumable>>& get_consumables() const { return _consumables; }
	const std::vector<std::shared_ptr<UpgradeToProcess>>& get_upgrades_to_process(int player_index) const;
	const std::vector<std::shared_ptr<ConsumableToProcess>>& get_consumables_to_process(int player_index) const;
	int get_items_spawned_this_wave() const { return _items_spawned_this_wave; }

private:
	void _set_up_loot();
	void _connect_player_loot(Unit& player);
	// The killed enemy's on-death effects and loot (a kill by a player, before the clean-up).
	void _on_enemy_killed(Entity* enemy, const Entity::DieArgs& args);
	// Live players' indexes in a fresh order of the chance generator.
	std::vector<int> _get_shuffled_live_players() const;
	void _fire_projectiles_on_death(Unit& enemy, int player_index);
	void _reload_weapons_on_gold(int player_index);
	void _queue_structure(const std::shared_ptr<StructureEffect>& effect, engine::Vector2 near, int player_index);
	Consumable* _spawn_consumable(std::shared_ptr<ConsumableData> data, engine::Vector2 pos);
	// Pick-ups join their container, and get their look, at the end of the frame.
	void _add_pickup_at_end_of_frame(std::unique_ptr<engine::Node> item, std::string_view container, engine::TextureRef texture);
	void _add_pending_pickups();
	void _play_sound(const std::vector<std::shared_ptr<engine::Sound>>& sounds, double volume, double pitch_rand,
			bool always_play = false) const;

	struct PendingPickup {
		std::unique_ptr<engine::Node> item; // an Item
		std::string container;
		engine::TextureRef texture;
	};
	std::vector<engine::NodeRef<Gold>> _golds;
	std::vector<engine::NodeRef<Consumable>> _consumables;
	std::vector<PendingPickup> _pending_pickups;
	std::array<std::vector<std::shared_ptr<UpgradeToProcess>>, 4> _upgrades_to_process;
	std::array<std::vector<std::shared_ptr<ConsumableToProcess>>, 4> _consumables_to_process;
	// Initialised stats of each player's "projectiles_on_death" entries, by entry index.
	std::array<std::map<std::size_t, std::shared_ptr<RangedWeaponStats>>, 4> _proj_on_death_stat_caches;
	int _items_spawned_this_wave = 0;
	std::vector<std::shared_ptr<engine::Sound>> _gold_pickup_sounds;
	std::vector<std::shared_ptr<engine::Sound>> _gold_alt_pickup_sounds;
	std::shared_ptr<engine::Sound> _level_up_sound;

public:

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

	// In-wave stat effects
public:
	static constexpr int GOLD_BUCKET_SIZE = 30;                 // gold-linked stats reload when gold / 30 changes
	static constexpr double ENEMY_CHANGE_RELOAD_INTERVAL = 1.0; // seconds between reloads on enemy-count changes

	// Requests of the run, passed to the player of that index.
	void on_damage_effect(int value, int player_index, bool armor_applied, bool dodgeable);
	void on_lifesteal_effect(int value, int player_index);
	void on_healing_effect(int value, int player_index, std::string tracking_key);
	void on_heal_over_time_effect(int total_healing, int duration, int player_index);
	void on_player_healed(int value, int player_index);
	void on_gold_changed(int new_value, int player_index);
	void _on_HalfSecondTimer_timeout();
	void _on_player_health_updated(Unit* player, int current, int max);
	// Deals the entries [stat, percent, chance, tracking key] that succeed
	// their roll, summed, to one random enemy no player has charmed; the
	// damage dealt is shared among the tracking keys in order. {0, 0} when
	// nothing was dealt.
	DamageResult handle_stat_damages(const engine::Variant& stat_damages, int player_index);
	// Adds or removes the player's "stats_below_half_health" when the health
	// crosses half of the maximum; whether anything changed.
	bool check_half_health_stats(int player_index);
	bool is_under_half_health(int player_index) const;
	engine::Timer* get_enemy_change_throttle() const { return _update_stats_on_enemies_changed_timer; }

private:
	void _set_up_stat_effects();
	void _set_up_player_stat_effects(Unit& player, int player_index);
	// Counts the spawned unit among the living and wires it to the wave's feedback.
	void _wire_enemy_stat_effects(Entity& enemy);
	void _wire_neutral_stat_effects(Entity& neutral);
	void _on_living_enemy_died();
	void _on_living_tree_died(Entity* neutral, const Entity::DieArgs& args);
	void _reload_on_enemy_change();
	void _on_update_stats_on_enemies_changed_timer_timeout();
	void _reload_on_tree_change();
	Player* _get_player_body(int player_index) const;

	std::array<bool, 4> _player_is_under_half_health{};
	std::array<int, 4> _last_gold_amount_used_to_reload_stats{};
	engine::Timer* _update_stats_on_enemies_changed_timer = nullptr; // only when some stat follows living enemies
	bool _enemy_change_while_throttled = false;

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
	void on_upgrade_selected(std::shared_ptr<UpgradeData> upgrade_data, std::shared_ptr<UpgradeToProcess> upgrade);
	void on_item_box_take_button_pressed(
			std::shared_ptr<ItemParentData> item_data, std::shared_ptr<ConsumableToProcess> consumable);
	void on_item_box_discard_button_pressed(
			std::shared_ptr<ItemParentData> item_data, std::shared_ptr<ConsumableToProcess> consumable);
	// The upgrades screen has nothing left to choose.
	void on_options_processed();
	// The challenge pop-up is gone; the end of the wave goes on if it waited for it.
	void on_challenge_popup_finished();

	bool is_run_lost() const { return _is_run_lost; }
	bool is_run_won() const { return _is_run_won; }
	WaveEndState get_wave_end_state() const { return _wave_end_state; }
	// The scene entered at the end of the wave; empty until it is chosen.
	const std::string& get_next_scene() const { return _next_scene; }

private:
	void _set_up_wave_end();
	void _connect_players_for_wave_end(std::shared_ptr<const Entity::PlayerList> players);
	// The last boss or elite of the final wave fell to a player.
	void _apply_last_boss_rule();
	void _apply_stats_end_of_wave(int player_index);
	void _convert_stats_end_of_wave(int player_index);
	void _record_endless_wave();
	// What the gold bag gathers: cashed at once or flown in.
	void _gather_leftover_materials();
	void _deal_leftover_consumables();
	void _hand_builder_turrets_the_bag();
	// What the enemies charmed by some player are worth, as drops without a unit.
	double _charmed_enemies_harvest() const;
	// Goes as far as the flags allow: the upgrades screen, the challenge pop-up, the next scene.
	void _advance_wave_end();
	bool _is_challenge_popup_shown() const;
	UpgradesUI* _get_upgrades_ui() const;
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
	engine::Timer* _end_wave_timer = nullptr;
	engine::Timer* _harvesting_timer = nullptr;
	UpgradesUI* _upgrades_ui = nullptr;
	UpgradesUI* _coop_upgrades_ui = nullptr;
	RetryWavePanel* _retry_wave = nullptr;

	// Arena view
public:
	// The wave clock label turns red when the last seconds start ticking.
	void on_tick_started();
	// A child added under `Items`: a material's pick-up shows its burst and its boost.
	void _on_Items_child_entered_tree(engine::Node* node);
	// HUD records, index = player index.
	const std::vector<PlayerUIElements>& get_players_ui() const { return _players_ui; }
	// The HUD follows the run and the players: life, gold, level, bonus gold.
	void _on_view_player_health_updated(Unit* player, int current, int max);
	void _on_view_gold_changed(int new_value, int player_index);
	void _on_view_levelled_up(int player_index);
	void _on_view_bonus_gold_changed(int new_value);
	static constexpr engine::Color CLOCK_TICKING_COLOR{1.0, 0.25, 0.2, 1.0};

private:
	// From `_ready`, once the arena is laid: backdrop, HUD, clock label and ticking, rows, dim overlay.
	void _set_up_view();
	// From `_on_EntitySpawner_players_spawned`: each player's HUD corner and the bar over the character.
	void _set_up_players_view();
	// At the fixed rate: the bars over the characters follow them and take their colours.
	void _update_view();
	// The world point under the bonus-gold counter's anchor, or the map's centre without a HUD.
	engine::Vector2 _view_gold_bag_pos() const;

	std::vector<PlayerUIElements> _players_ui;
	engine::Node* _hud = nullptr;
	UIDimScreen* _dim_screen = nullptr;
	UIWaveTimerLabel* _wave_timer_label = nullptr;
	engine::ObjectRef _gold_bag_anchor; // a Control of the HUD
	engine::Node* _player_life_bars = nullptr;
};

} // namespace game
