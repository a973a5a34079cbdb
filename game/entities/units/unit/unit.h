#pragma once

#include "game/entities/entity.h"
#include "game/entities/units/unit/get_damage_value_result.h"
#include "game/entities/units/unit/hit_type.h"
#include "game/entities/units/unit/live_stats.h"
#include "game/entities/units/unit/take_damage_args.h"

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Area2D;
class Material;
class Sound;
class Timer;
} // namespace engine

namespace game {

class BurningData;
class BurningParticles;
class Hitbox;
class Hurtbox;
class MovementBehavior;
class Stats;

// What one damage application answers, everywhere the pipeline answers.
struct DamageResult {
	int full_value = 0;   // the computed damage; may exceed the health that was left
	int damage_dealt = 0; // the part the health absorbed
	bool dodged = false;
	friend bool operator==(const DamageResult&, const DamageResult&) = default;
};

// The base of everything on the arena that moves and takes damage: players,
// enemies, bosses and trees. Holds the live numbers and their wave scaling,
// the fixed-rate movement (behaviour direction, knockback with its decay,
// bonus speeds, stopping exactly on the behaviour's goal, facing), the
// damage pipeline and burning.
//
// A unit is a rigid body with a circle shape. Simulated, the physics server
// moves it by the velocity set in its fixed-rate update; frozen, it moves
// itself (move_and_collide) and reports the distance to its behaviours.
// Besides an entity's children its scene has `EffectBehaviors`, `FlashTimer`,
// `Hurtbox` (whose `area_entered` is the only way a hit reaches it),
// `MovementBehavior`, `BurningTimer` and `BurningParticles`; missing ones
// are tolerated and what needs them does nothing.
class Unit : public Entity {
	ENGINE_NODE(Unit, Entity)
public:
	using GetDamageValueResult = game::GetDamageValueResult;

	static constexpr double THRESHOLD_DIST_TO_LOWER_DMG_ON_PULL = 200.0;
	static constexpr double MIN_DEATH_KNOCKBACK_AMOUNT = 15.0;

	engine::Signal<Unit*> speed_removed;
	engine::Signal<Unit*, int, int> health_updated; // unit, current health, max health
	// unit, value, knockback direction, knockback amount, is_crit, is_dodge,
	// is_protected, armor_did_something, args, hit type.
	engine::Signal<Unit*, int, engine::Vector2, double, bool, bool, bool, bool, const TakeDamageArgs&, HitType>
			took_damage;

	// Scene settings. An empty sound list plays nothing.
	std::vector<std::shared_ptr<engine::Sound>> crit_sounds;
	std::vector<std::shared_ptr<engine::Sound>> hurt_sounds;
	std::vector<std::shared_ptr<engine::Sound>> burn_sounds;
	std::vector<std::shared_ptr<engine::Sound>> dodge_sounds;
	std::shared_ptr<const Stats> stats; // never null
	bool mirror_sprite_with_movement = true;
	bool always_play_hurt_sound = false;
	std::shared_ptr<engine::Material> flash_mat; // shown for a moment when hurt; none: no material

	// State.
	LiveStats current_stats;
	LiveStats max_stats;
	bool can_burn = true;
	bool can_drop_loot = true;
	int bonus_speed = 0; // pixels per second added while set
	engine::Vector2 knockback_vector;
	double decaying_bonus_speed = 0.0; // slows below 0, a pull's burst above; fades by itself

	Unit();
	~Unit() override;

	// Called once by the spawner after the unit is in the scene.
	void init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos,
			std::shared_ptr<const PlayerList> players_ref = nullptr, engine::Node* entity_spawner_ref = nullptr) override;

	// Wave-scaled numbers of enemies and trees (players take theirs from the run).
	virtual void init_current_stats();
	virtual void reset_health_stat(int percent = 0);
	virtual void reset_damage_stat(int percent = 0);
	// Replaces the current speed (a direct cut made before is lost).
	virtual void reset_speed_stat(int percent = 0);
	// Player `player_index`'s speed change for enemies, in percent.
	virtual int get_speed_effect_mods(int player_index) const;
	virtual void reset_armor_stat(int percent = 0);

	// This update's direction: kept while move-locked, else the behaviour's.
	virtual engine::Vector2 get_movement();
	virtual engine::Vector2 get_move_input() const { return _current_movement; }
	virtual double get_move_speed() const;
	// The velocity of this update; advances the knockback's decay.
	virtual engine::Vector2 get_next_velocity();
	// The push's velocity, then one step of its decay.
	virtual engine::Vector2 get_next_knockback_value();
	// The push's velocity without advancing its decay.
	virtual engine::Vector2 get_knockback_value() const;
	// 1 facing right, -1 facing left (the sprite's horizontal scale).
	virtual int get_direction() const;
	virtual std::optional<engine::Vector2> get_current_target() const;
	virtual void update_animation(engine::Vector2 movement);

	// The damage pipeline's entry: connected to the hurtbox's `area_entered`.
	void _on_Hurtbox_area_entered(engine::Area2D* area);
	// A dead unit answers {0, 0, false} and does nothing.
	virtual DamageResult take_damage(int value, const TakeDamageArgs& args);
	// A pull toward `attacker` limited so the unit stops short of it; gives the matching burst.
	virtual double get_knockback_amount_based_on_distance_to_attacker(
			double base_amount, const Hitbox& hitbox, const Unit& attacker);
	// A hook: enemies lower their contact damage after a long pull.
	virtual void set_hitbox_damage_modifier() {}
	static double get_increased_piercing_knockback_amount(double amount, double piercing, double resistance);
	virtual GetDamageValueResult get_damage_value(int dmg_value, int from_player_index, bool armor_applied = true,
			bool dodgeable = true, bool is_crit = false, const Hitbox* hitbox = nullptr, bool is_burning = false);
	virtual void flash();
	void die(const DieArgs& args = DieArgs{}) override;
	virtual int get_base_speed_value_for_pct_based_decrease() const { return current_stats.speed; }

	// Burning.
	virtual void apply_burning(const BurningData& burning_data);
	void deactivate_burning_spread() override;
	virtual void stop_burning();
	// Only switching on is refused for a dead unit.
	virtual void set_burning(bool p_is_burning);
	// `value` in pixels per second; negative slows (capped), positive is a burst.
	virtual void add_decaying_speed(int value, bool emit_signal = true);

	bool is_burning() const { return _is_burning; }
	const BurningData* get_burning() const { return _burning.get(); }
	int get_burning_player_index() const { return _burning_player_index; }
	bool can_move() const { return _can_move; }
	void set_can_move(bool value) { _can_move = value; }
	bool is_move_locked() const { return _move_locked; }
	void set_move_locked(bool value) { _move_locked = value; }
	void set_current_movement(engine::Vector2 movement) { _current_movement = movement; }
	engine::Vector2 get_current_movement() const { return _current_movement; }
	int get_speed_rand_value() const { return _speed_rand_value; }
	int get_speed_percent_modifier() const { return _speed_percent_modifier; }
	MovementBehavior* get_current_movement_behavior() const;
	// Bosses and variants swap the behaviour in force.
	void set_current_movement_behavior(MovementBehavior* behavior);
	const std::shared_ptr<const PlayerList>& get_players_ref() const { return players_ref; }
	Hurtbox* get_hurtbox() const { return _hurtbox; }
	// The wave's spawner handed to init; null before, or outside a wave.
	engine::Node* get_entity_spawner() const { return _entity_spawner_ref.get(); }
	engine::Node* get_effect_behaviors() const { return _effect_behaviors; }
	// The burn period's holder (its wait time); the unit counts the ticks itself.
	engine::Timer* get_burning_timer() const { return _burning_timer; }
	bool is_burn_clock_running() const { return _burn_ticks_left > 0; }
	BurningParticles* get_burning_particles() const { return _burning_particles; }
	// The velocity the last fixed-rate update asked for.
	engine::Vector2 get_stored_velocity() const { return _velocity; }

protected:
	void _ready();
	void _physics_process(double delta);
	// Asks the memory for what this tick's movement reads (the movement
	// behaviour and the sprite), so it arrives while the tick does other work.
	void _fetch_tick_data() const;
	// The same for another child read each tick; `node` may be gone (only its address is used).
	static void _fetch_node(const engine::Node* node, std::uint32_t live_slot);

	// A hook for subclasses, after the behaviours' `on_hurt` (enemies slow down).
	virtual void _on_hurt(Hitbox& hitbox) { (void)hitbox; }
	// Launches a hit's projectiles from this unit in random directions (or at
	// random enemies), each ignoring this unit and reporting its hits to the
	// package's source.
	virtual void _launch_projectiles_on_hit(Hitbox& hitbox, engine::Node* source, int from_player_index);
	// Hands the displacement of a self-moving body to the behaviours.
	virtual void _on_moved(engine::Vector2 delta_position);
	// The divisor of percent-of-health damage (bosses: 1000).
	virtual double _get_health_effect_percent_factor() const { return 100.0; }
	virtual void _on_Hitbox_body_entered(engine::Node* body) { (void)body; }

	// Whose effects a hit credited to `player_index` reads: that player's, or
	// the no-player defaults for any index that is not a player of the run.
	static int _effects_player(int player_index);
	// The player unit at `player_index` when it is one of the arena's and still exists.
	Unit* _get_player(int player_index) const;
	void _play_sound(const std::vector<std::shared_ptr<engine::Sound>>& sounds,
			const std::shared_ptr<engine::Sound>& custom = nullptr) const;

	std::shared_ptr<const PlayerList> players_ref; // all players by index
	engine::NodeRef<engine::Node> _entity_spawner_ref;
	int _speed_percent_modifier = 0;
	int _speed_rand_value = 0;
	int _hitbox_damage_modifier = 0;
	bool _can_move = true;
	engine::Vector2 _current_movement;
	bool _move_locked = false;
	engine::NodeRef<MovementBehavior> _current_movement_behavior;
	// Where the behaviour was when set, and its place in the table of live
	// objects: only fetched ahead (see _fetch_tick_data), never followed.
	const engine::Node* _movement_behavior_address = nullptr;
	std::uint32_t _movement_behavior_slot = 0;
	std::shared_ptr<engine::Material> _non_flash_material;
	std::shared_ptr<BurningData> _burning;
	int _burning_player_index = -1;
	bool _is_burning = false;

private:
	void _end_flash();
	void _burn_tick();
	void _move_kinematic(engine::Vector2 velocity, double delta);
	void _apply_velocity_to_body(engine::Vector2 velocity, double delta);
	// Rolls the package's explosions (true when one went off) and adds its
	// missing-health bonus to `damage`.
	bool _run_hit_effects(Hitbox& hitbox, int from_player_index, int& damage);
	// The explosion's hits go to the package source's hit bookkeeping when it keeps one.
	static void _wire_explosion_to_source(engine::Node* explosion, Hitbox& hitbox);
	engine::Vector2 _knockback_direction(const Hitbox* hitbox, int from_player_index) const;
	static bool _has_effect(const Hitbox& hitbox, std::string_view key);
	// The package's knockback after the pull limit or the piercing (0 without a package).
	double _final_knockback_amount(const Hitbox* hitbox, int from_player_index);
	// Each behaviour's answer in child order; the last one that is not NORMAL wins.
	HitType _ask_taken_damage(const TakeDamageArgs& args);
	void _pay_kill_rewards(Hitbox* hitbox, int from_player_index, bool is_crit, HitType& hit_type);
	int _choose_burning_player(const BurningData& burning_data) const;

	// Fixed-rate ticks in a timer's period (at least 1).
	static int _ticks_of(const engine::Timer* timer, double fallback_seconds);
	int _burn_period_ticks() const;

	engine::Vector2 _velocity; // stored for the physics step
	int _flash_ticks_left = 0; // 0: not flashing
	int _burn_ticks_left = 0;  // 0: the burn clock is stopped
	// Own children, found at set-up.
	engine::Node* _effect_behaviors = nullptr;
	engine::Timer* _flash_timer = nullptr;
	Hurtbox* _hurtbox = nullptr;
	engine::Timer* _burning_timer = nullptr;
	BurningParticles* _burning_particles = nullptr;
};

} // namespace game
