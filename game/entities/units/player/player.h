#pragma once

#include "game/entities/units/unit/healing_receiver.h"
#include "game/entities/units/unit/unit.h"
#include "game/global/fixed_timer.h"
#include "game/overlap/hit_source.h"

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Area2D;
class Node2D;
class SceneTreeTimer;
class Sprite2D;
class Timer;
} // namespace engine

namespace game {

class ConsumableData;
class RangedWeaponStats;
class WeaponStats;
class ItemAttractArea;
class ItemExplodingEffect;
class ItemPickupArea;
class RunEntry;
class Weapon;
class WeaponsContainer;

// One player of the run on the arena, built anew every wave from the run
// state: its numbers come from the effects dictionary and the stat layers,
// its weapons from the run record, its item appearances are drawn on it.
// Around the unit's damage pipeline it dodges, uses hit protection charges,
// reduces damage by an armour coefficient and opens a short invincibility
// window; it regenerates and heals; its items react to dodges, hits,
// moving, standing still, consumables and intervals; it attracts and picks
// up materials and consumables; a dead player's body stays on the map.
//
// Scene children besides a unit's: the timers `LifestealTimer`,
// `InvincibilityTimer`, `LoseHealthTimer`, `OneSecondTimer`, `MovingTimer`,
// `NotMovingTimer` and `BoostTimer`; `Animation` with `Legs` (each leg a
// node with a child `Sprite`), `Shadow`, `Highlight` and the body `Sprite`;
// `ItemAttractArea`, `ItemPickupArea`, `Weapons`, `RunningSmoke` and
// `LifeBarTransform`. The spawner sets `player_index` before the player
// enters the scene, then calls apply_items_effects() and init().
class Player : public Unit, public HitSource, public HealingReceiver {
	ENGINE_NODE(Player, Unit)
public:
	static constexpr double MIN_IFRAMES = 0.2; // seconds
	static constexpr double MAX_IFRAMES = 0.4;
	static constexpr int WEAPON_BREAK_SPREAD = 300;

	// A weapon broke: the wave spawns `value` materials there.
	engine::Signal<int, engine::Vector2, int> wanted_to_spawn_gold; // value, position, spread
	engine::Signal<int, int> healed;                                 // value, player_index

	// Scene settings. Empty lists play nothing.
	std::vector<std::shared_ptr<engine::Sound>> hp_regen_sounds;
	std::vector<std::shared_ptr<engine::Sound>> step_sounds;
	std::vector<std::shared_ptr<engine::Sound>> alien_sounds;
	std::vector<std::shared_ptr<engine::Sound>> weapon_breaking_sounds;

	int player_index = 0;
	engine::Vector2 gamepad_attack_vector{1.0, 0.0};
	bool not_moving_bonuses_applied = false;
	bool moving_bonuses_applied = false;

	Player();
	~Player() override;

	// Set-up and weapons.
	void apply_items_effects();
	// Recomputes the numbers from the run; current health only on reset.
	void update_player_stats(bool reset_current_health = false);
	// The weapon node for a run weapon at slot `pos`; null when none can be made.
	Weapon* add_weapon(const std::shared_ptr<RunEntry>& weapon, int pos);
	void on_weapon_wanted_to_break(Weapon* weapon, int gold_dropped);
	int get_nb_weapons() const;
	// The weapon nodes in slot order (freed ones left out).
	std::vector<Weapon*> get_current_weapons() const;
	void update_highlight();
	void update_weapon_highlighting();
	// {"hit_protection": charges left}.
	engine::VariantMap life_bar_effects() const;
	engine::Node2D* get_life_bar_remote_transform() const { return _life_bar_transform; }
	// At the end of the frame.
	void disable_hurtbox();
	void enable_hurtbox();
	void play_step_sound();
	// Once per player; a second call is refused with a log line.
	void init_effect_behaviors();
	void update_animation(engine::Vector2 movement) override;
	void set_burning(bool p_is_burning) override;

	// Damage intake and healing.
	GetDamageValueResult get_damage_value(int dmg_value, int from_player_index, bool armor_applied = true,
			bool dodgeable = true, bool is_crit = false, const Hitbox* hitbox = nullptr,
			bool is_burning = false) override;
	DamageResult take_damage(int value, const TakeDamageArgs& args) override;
	double get_iframes(double damage_taken) const;
	void check_hp_regen();
	void set_hp_regen_timer_value();
	void on_health_regen(int loop_count);
	int heal(int value, bool is_from_torture = false);
	int on_healing_effect(int value, std::string_view tracking_key = "", bool from_torture = false) override;
	double get_heal_db() const;
	void on_lifesteal_effect(int value);
	void on_heal_over_time_effect(int total_healing, int duration);
	void on_damage_effect(int value, bool armor_applied, bool dodgeable);
	const FixedTimer& get_health_regen_timer() const { return _health_regen_timer; }
	int get_hit_protection() const { return _hit_protection; }
	int get_total_healed_this_wave() const { return _total_healed_this_wave; }

	// Reactions to item effects.
	void check_not_moving_stats(engine::Vector2 movement);
	void check_moving_stats(engine::Vector2 movement);
	void init_exploding_stats(bool init_triggers = false);
	void explode(const WeaponStats& stats, const ItemExplodingEffect& effect, int nb_explosions);
	void on_consumable_picked_up(const ConsumableData& consumable_data);
	void boost(const BoostArgs& boost_args) override;
	void boost_ended() override;
	void reset_weapons_cd();
	void handle_gold_stat(std::string_view effect_key);
	// A temporary stat that holds for `stat_duration` seconds.
	struct DecayingStat {
		std::string stat_name;
		std::shared_ptr<engine::SceneTreeTimer> timer;
		int amount = 0;
		double duration = 0.0;
	};
	using DecayingStats = std::vector<DecayingStat>;
	void _start_decaying_stats_effect_timer(
			DecayingStats& stats_array, const std::string& stat_name, int stat_value, double stat_duration);
	const DecayingStats& get_decaying_stats_on_hit() const { return _decaying_stats_on_hit; }
	const DecayingStats& get_decaying_stats_on_consumable() const { return _decaying_stats_on_consumable; }
	const std::vector<int>& get_explode_when_below_hp_triggers() const { return _explode_when_below_hp_triggers; }
	std::size_t get_alien_pool_size() const { return _alien_projectiles_pool.size(); }
	engine::Timer* get_alien_eyes_timer() const { return _alien_eyes_timer; }
	void _on_alien_eyes_timeout();

	// Pick-ups, death and the end of a wave.
	void _on_ItemAttractArea_area_entered(engine::Area2D* item);
	void _on_ItemPickupArea_area_entered(engine::Area2D* area);
	void _attract_nearby_consumables();
	void disable_gold_pickup();
	void die(const DieArgs& args = DieArgs{}) override;
	void death_animation_finished() override {}
	void on_room_cleanup();
	void _clean_up();

	std::optional<int> get_hit_player_index() const override { return player_index; }

	ItemAttractArea* get_item_attract_area() const { return _item_attract_area; }
	ItemPickupArea* get_item_pickup_area() const { return _item_pickup_area; }
	WeaponsContainer* get_weapons_container() const { return _weapons_container; }
	engine::Sprite2D* get_highlight() const { return _highlight; }
	const std::vector<engine::NodeRef<engine::Node2D>>& get_sprites() const { return _sprites; }
	const std::vector<engine::NodeRef<engine::Sprite2D>>& get_item_appearances() const { return _item_appearances; }

protected:
	void _ready();
	void _physics_process(double delta);
	void _set_outlines(double alpha = 1.0, double desaturation = 0.0) override;

private:
	void _find_children();
	void _build_animations();
	void _use_character_body();
	void _on_InvincibilityTimer_timeout();
	void _on_LoseHealthTimer_timeout();
	void _on_OneSecondTimer_timeout();
	void _on_MovingTimer_timeout() { handle_gold_stat("temp_stats_while_moving"); }
	void _on_NotMovingTimer_timeout() { handle_gold_stat("temp_stats_while_not_moving"); }
	void _on_BoostTimer_timeout();
	void _on_alien_projectile_available(engine::Node* projectile);
	void _init_alien_eyes();
	std::unique_ptr<engine::Node> _make_alien_projectile(const RangedWeaponStats& stats);
	std::shared_ptr<RangedWeaponStats> _alien_eyes_stats() const;
	void _on_dodged(const TakeDamageArgs& args);
	void _on_hit_dealt_damage();
	void _end_decaying_stat(DecayingStats& stats_array, std::shared_ptr<engine::SceneTreeTimer> timer);
	// Applies or takes back the entries of a while-moving or while-standing list.
	void _switch_position_stats(std::string_view effect_key, bool apply);
	void _play_from(const std::vector<std::shared_ptr<engine::Sound>>& sounds, double volume_db, double pitch_rand,
			bool positioned, bool always_play = false) const;
	const engine::Variant& _effect(std::string_view key) const;
	double _stat(std::string_view stat) const;

	std::vector<engine::NodeRef<Weapon>> _current_weapons;
	engine::Sprite2D* _highlight = nullptr;
	std::vector<engine::NodeRef<engine::Node2D>> _sprites;
	std::vector<engine::NodeRef<engine::Sprite2D>> _item_appearances;
	std::vector<engine::NodeRef<engine::Node2D>> _legs;
	engine::NodeRef<engine::Node2D> _shadow;
	engine::NodeRef<engine::Node2D> _running_smoke;
	bool _effect_behaviors_made = false;
	bool _cleaned_up = false;

	int _hit_protection = 0;
	int _total_healed_this_wave = 0;
	long long _chal_medicine_value = 0;
	bool _chal_medicine_completed = false;
	int _hp_regen_val = 1;
	FixedTimer _health_regen_timer;

	struct Explosion {
		std::shared_ptr<const ItemExplodingEffect> effect;
		std::shared_ptr<WeaponStats> stats;
	};
	std::vector<Explosion> _explode_on_hit_stats;
	std::vector<Explosion> _explode_when_below_hp_stats;
	std::vector<int> _explode_when_below_hp_triggers;
	DecayingStats _decaying_stats_on_hit;
	DecayingStats _decaying_stats_on_consumable;
	std::map<std::string, int> _remove_temp_stats_on_hit;
	int _one_second_timeouts = 0;
	engine::Timer* _alien_eyes_timer = nullptr; // own child, made at set-up when needed
	std::vector<std::unique_ptr<engine::Node>> _alien_projectiles_pool;
	std::optional<BoostArgs> _original_boost_args;
	int _max_hp_before_boost = 0;
	int _boost_max_hp_added = 0;

	// Own children, found at set-up.
	engine::Timer* _lifesteal_timer = nullptr;
	engine::Timer* _invincibility_timer = nullptr;
	engine::Timer* _lose_health_timer = nullptr;
	engine::Timer* _one_second_timer = nullptr;
	engine::Timer* _moving_timer = nullptr;
	engine::Timer* _not_moving_timer = nullptr;
	engine::Timer* _boost_timer = nullptr;
	ItemAttractArea* _item_attract_area = nullptr;
	ItemPickupArea* _item_pickup_area = nullptr;
	WeaponsContainer* _weapons_container = nullptr;
	engine::Node2D* _life_bar_transform = nullptr;
};

} // namespace game
