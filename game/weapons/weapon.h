#pragma once

#include "game/overlap/hit_source.h"
#include "game/global/ref_list.h"
#include "game/overlap/hitbox.h"
#include "game/weapons/weapon_shooting_behavior.h"

#include "engine/core/area_2d.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/math.h"
#include "engine/core/node_2d.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/texture_ref.h"
#include "engine/core/tween.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Material;
class PhysicsBody2D;
} // namespace engine

namespace game {

class Effect;
class Entity;
class RangedWeaponStats;
class SetData;
class Unit;
class WeaponStats;
struct EntityDieArgs;

// One weapon a player carries: a child of the player's weapons container,
// floating beside the body. Every fixed-rate tick it aims, counts its
// cooldown down and, when a target is in range, attacks through its
// `ShootingBehavior` child (a melee strike with its own `Hitbox`, or a volley
// of projectiles). It keeps its live stats, the every-x-th-shot stats and the
// long reload, and counts hits and kills per attack for item effects.
//
// The player fills the fields below before the node enters the scene and
// connects `wanted_to_break` and `tracked_value_updated`. Children from the
// scene: `Sprite` (with `Muzzle` and `Hitbox` under it), `Attach`, `Range`
// (an area with one circle), `ShootingBehavior` and `Tween`. A weapon made
// without them stands beside the player and never attacks.
class Weapon : public engine::Node2D, public HitSource {
	ENGINE_NODE(Weapon, engine::Node2D)
public:
	static constexpr int DETECTION_RANGE = 200;          // pixels added to the range area
	static constexpr int MAX_ATTACK_COUNT_HISTORY = 20;  // attack ids whose counts are kept
	static constexpr int MANUAL_RANGE_MARGIN = 50;       // pixels past max_range a target may be
	static constexpr int CUSTOM_SPRITE_RESTORE_TICKS = 10;

	// Its break-on-hit roll succeeded: the player drops `gold_dropped` materials and the weapon goes.
	engine::Signal<Weapon*, int> wanted_to_break; // weapon, gold_dropped
	// Fired while carrying "reload_turrets_on_shoot": every offensive structure shoots at once.
	engine::Signal<> wanted_to_reset_turrets_cooldown;
	// Counted on the weapon's copy in the run (WeaponData::on_tracked_value_updated).
	engine::Signal<> tracked_value_updated;

	// Scene settings.
	std::string curse_particles;              // scene shown at the muzzle of a cursed weapon; empty for none
	std::vector<std::string> custom_hit_sounds; // played where a strike lands
	std::shared_ptr<engine::Material> outline_shader_mat; // tier outline; made at set-up when the scene has none

	// Set before entering the scene.
	int weapon_pos = -1; // slot among the player's weapons
	std::shared_ptr<WeaponStats> stats; // the weapon's own copy of its base stats
	std::string weapon_id;
	int tier = 0;
	std::vector<std::shared_ptr<SetData>> weapon_sets;
	bool is_cursed = false;
	std::vector<std::shared_ptr<Effect>> effects;

	// The live record, rebuilt by init_stats.
	std::shared_ptr<WeaponStats> current_stats;

	// (Re)builds the live stats from the player's effects; at wave begin also
	// draws the first cooldown.
	void init_stats(bool at_wave_begin = true);
	// Places the weapon so that its attach point lies on `attach_to` (in the container).
	virtual void attach(engine::Vector2 attach_to, double attach_idle_angle);
	// Caps the remaining cooldown to one cooldown (one long reload while it runs).
	virtual void reset_cooldown();
	// Switches the hitbox off at the end of the frame and forgets what it hit.
	virtual void disable_hitbox();
	virtual void enable_hitbox();
	// Switches the range area's shape off at the end of the frame.
	virtual void disable_target_tracking();
	// The tier-coloured outline when the "weapon_highlighting" setting is on.
	virtual void update_highlighting();

	// The farthest a target may be for an attack.
	virtual int get_max_range() const;
	// The aim while attacking: the target's angle with the attack's spread.
	double get_direction();
	// Picks the nearest target far enough away and returns its angle (the
	// idle angle, or the current rotation while attacking, without one).
	double get_direction_and_calculate_target();
	bool should_shoot() const;
	virtual void shoot();
	// Ticks until the next attack: the long reload, or the cooldown with jitter.
	double get_next_cooldown(bool at_wave_begin = false) const;
	bool is_big_reload_active(bool at_wave_begin = false) const;
	void set_shooting(bool value) { _is_shooting = value; }
	bool is_shooting() const { return _is_shooting; }
	virtual void update_sprite(const engine::TextureRef& texture);
	// Manual aim turns the weapon; a melee weapon only between attacks.
	virtual bool should_rotate_manual() const { return true; }
	bool is_manual_aim() const;

	// Hit bookkeeping: the weapon's own strikes and its projectiles' hits.
	void on_weapon_hit_something(engine::Node* thing_hit, int damage_dealt, Hitbox* hitbox) override;
	void on_killed_something(engine::Node* thing_killed, Hitbox* hitbox);
	void set_projectile_on_hit(int count, std::shared_ptr<const RangedWeaponStats> on_hit_stats, bool auto_target);

	// HitSource: hits count for the carrying player.
	std::optional<int> get_hit_player_index() const override;
	bool has_on_weapon_hit_something() const override { return true; }

	engine::Vector2 get_attach_position() const { return _attach_position; }
	double get_idle_angle() const { return _idle_angle; }
	// The carrier found at set-up (the container's parent); null outside a unit.
	Unit* get_player() const;
	int get_player_index() const { return _player_index; }
	// Read-only from outside: says so and changes nothing.
	void set_player_index(int value);

	// State read by the behaviours, the player and tests.
	double get_current_cooldown() const { return _current_cooldown; }
	void set_current_cooldown(double ticks) { _current_cooldown = ticks; }
	int get_nb_shots_taken() const { return _nb_shots_taken; }
	double get_current_shoot_spread() const { return _current_shoot_spread; }
	// The target and its distance, or none.
	std::optional<std::pair<engine::Node2D*, double>> get_current_target() const;
	const std::vector<std::pair<int, std::shared_ptr<RangedWeaponStats>>>& get_stats_every_x_shots() const {
		return _stats_every_x_shots;
	}
	int get_hit_count(int attack_id) const;
	int get_kill_count(int attack_id) const;
	int get_oldest_attack_id() const { return _oldest_attack_id; }
	std::size_t get_attack_history_size() const { return _hit_count_by_attack_id.size(); }
	int get_enemies_killed_this_wave_count() const { return _enemies_killed_this_wave_count; }

	Hitbox* get_hitbox() const { return _hitbox.get(); }
	engine::Sprite2D* get_sprite() const { return _sprite.get(); }
	engine::Node2D* get_muzzle() const { return _muzzle.get(); }
	engine::Area2D* get_range_area() const { return _range.get(); }
	engine::Tween* get_tween() const { return _tween.get(); }
	WeaponShootingBehavior* get_shooting_behavior() const { return _shooting_behavior.get(); }
	// Number of weapons the carrier holds (at least 1).
	int get_player_nb_weapons() const;

protected:
	void _ready();
	void _process(double delta);
	void _physics_process(double delta);

	// Once `shoot` has set up the attack: what a subclass adds (melee switches its move).
	virtual void _after_shoot() {}

	engine::Vector2 _attach_position;
	double _idle_angle = 0.0;
	double _current_idle_angle = 0.0;
	int _player_index = -1;
	double _current_cooldown = 0.0;
	bool _is_shooting = false;
	int _nb_shots_taken = 0;
	double _current_shoot_spread = 0.0;

private:
	void _on_Range_body_entered(engine::PhysicsBody2D* body);
	void _on_Range_body_exited(engine::PhysicsBody2D* body);
	void _on_target_died(Entity* entity, const EntityDieArgs& die_args);
	void _forget_target(engine::Node* body);
	void _on_Hitbox_hit_something(engine::Node* thing_hit, int damage_dealt);
	void _on_Hitbox_added_gold_on_crit(int gold_added);
	// The right stick of a gamepad player, else the mouse in the world.
	double _manual_aim_angle();
	bool _target_in_range() const;

	engine::NodeRef<Unit> _parent;
	engine::NodeRef<engine::Sprite2D> _sprite;
	engine::NodeRef<engine::Node2D> _muzzle;
	engine::NodeRef<engine::Node2D> _attach;
	engine::NodeRef<Hitbox> _hitbox;
	engine::NodeRef<engine::Area2D> _range;
	engine::NodeRef<engine::CollisionShape2D> _range_shape;
	engine::NodeRef<engine::Tween> _tween;
	engine::NodeRef<WeaponShootingBehavior> _shooting_behavior;
	engine::TextureRef _original_sprite;

	std::vector<std::pair<int, std::shared_ptr<RangedWeaponStats>>> _stats_every_x_shots;
	std::optional<std::pair<engine::NodeRef<engine::Node2D>, double>> _current_target;
	RefList<engine::Node2D> _targets_in_range;
	int _oldest_attack_id = 0;
	std::map<int, int> _hit_count_by_attack_id;
	std::map<int, int> _kill_count_by_attack_id;
	int _enemies_killed_this_wave_count = 0;
	bool _kills_connected = false;
};

} // namespace game
