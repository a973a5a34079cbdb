#pragma once

#include "game/entities/units/unit/unit.h"

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PackedScene;
class Sound;
} // namespace engine

namespace game {

class AttackBehavior;
class EnemyProjectileRotating;
class Hitbox;

// The hostile unit of the arena, base of every enemy kind and of bosses.
// Adds to the unit core the enemy effect behaviours of the run, a contact
// hitbox that hurts players on touch, the choice of a target among the
// players, an attack behaviour driven every fixed-rate update, the extra
// damage some player effects deal to enemies, the bookkeeping of its death,
// summon requests and the hooks a charm behaviour uses (see EnemyCharm).
//
// Its scene has, besides a unit's children, `AttackBehavior` and the contact
// `Hitbox`. The shoot animation calls `start_shoot` and `shoot`; animations a
// scene file cannot describe ("idle", "shoot", "shoot_charmed", "death") are
// made at set-up from the timing settings below when the player lacks them.
//
// Per tick an enemy does its behaviours' work and no more: with one player
// and no charm it chooses its target only at `init`, when the target dies
// and when the target is charmed; otherwise every UPDATE_TARGET_TICKS.
class Enemy : public Unit {
	ENGINE_NODE(Enemy, Unit)
public:
	static constexpr double UPDATE_TARGET_DELAY = 0.25; // seconds
	static constexpr double PULL_LOWERING_SECONDS = 1.0;

	engine::Signal<Enemy*> charmed;
	engine::Signal<Enemy*> healed;
	// enemy scene, position, source unit, charming player index (-1: none)
	engine::Signal<std::shared_ptr<const engine::PackedScene>, engine::Vector2, Unit*, int> wanted_to_spawn_an_enemy;
	engine::Signal<Enemy*> state_changed;

	// Scene settings.
	std::string enemy_id;
	bool is_loot = false;
	bool can_be_cursed = true;
	bool can_be_charmed = true;
	bool to_be_removed_in_priority = false;
	// Timing of the made animations, in seconds.
	double shoot_animation_length = 0.5;
	double start_shoot_time = 0.0;
	double shoot_time = 0.25;
	double death_animation_length = 0.5;

	// State.
	engine::NodeRef<Unit> current_target; // a player, or another enemy for a charmed one
	engine::NodeRef<Unit> source_spawner;
	std::string shoot_animation_name = "shoot";

	Enemy();
	~Enemy() override;

	void init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos,
			std::shared_ptr<const PlayerList> players_ref = nullptr, engine::Node* entity_spawner_ref = nullptr) override;
	// The nearest living player (the first in list order on a tie), then the
	// effect behaviours' say; keeps the target when every player is dead.
	void update_target();
	Unit* get_target() const { return current_target.get(); }

	void reset_damage_stat(int percent = 0) override;
	void set_hitbox_damage_modifier() override;
	void reset_hitbox_damage_modifier();
	int get_speed_effect_mods(int player_index) const override;
	DamageResult take_damage(int value, const TakeDamageArgs& args) override;
	GetDamageValueResult get_damage_value(int dmg_value, int from_player_index, bool armor_applied = true,
			bool dodgeable = true, bool is_crit = false, const Hitbox* hitbox = nullptr,
			bool is_burning = false) override;
	void die(const DieArgs& args = DieArgs{}) override;
	// Never ends: an enemy stays boosted for its life.
	void boost(const BoostArgs& boost_args) override;
	// Bosses answer true (summons scale with the players' enemy count).
	virtual bool is_boss() const { return false; }

	// Attack behaviours whose projectile damage follows the enemy's damage.
	void register_attack_behavior(AttackBehavior& attack_behavior);
	void set_attack_behavior_damage(AttackBehavior& attack_behavior, int percent_modifier) const;
	// A missing or freed projectile is refused.
	void register_additional_projectile(EnemyProjectileRotating* projectile);
	void set_additional_projectile_damage(EnemyProjectileRotating& projectile, int percent_modifier) const;
	const std::vector<engine::NodeRef<AttackBehavior>>& get_all_attack_behaviors() const { return _all_attack_behaviors; }
	void init_effect_behaviors();

	AttackBehavior* get_current_attack_behavior() const;
	// Bosses swap the attack per phase; the one replaced is told to stop.
	void set_current_attack_behavior(AttackBehavior* attack_behavior);

	// Called by the shoot animation; passed on to the current attack.
	void start_shoot();
	// Kinds that fire an extra behaviour with each volley extend it.
	virtual void shoot();
	bool is_playing_shoot_animation() const;
	static bool is_shooting_anim(std::string_view anim_name) { return anim_name == "shoot" || anim_name == "shoot_charmed"; }
	double get_idle_playback_speed() const { return _idle_playback_speed; }
	Hitbox* get_contact_hitbox() const { return _hitbox; }
	// A sound of the tree's audio server, or null (no path, no tree, no server).
	std::shared_ptr<engine::Sound> load_sound(const std::string& path) const;
	int get_hitbox_damage_modifier() const { return _hitbox_damage_modifier; }

	// Charm and summons.
	int get_charmed_by_player_index() const;
	void set_charmed(int from_player_index);
	void set_source(Unit* source) { source_spawner = source; }
	void _on_enemy_charmed(engine::ObjectRef enemy);
	void _on_target_died(Entity* entity, const DieArgs& die_args);
	virtual void _on_AttackBehavior_wanted_to_spawn_an_enemy(
			std::shared_ptr<const engine::PackedScene> enemy_scene, engine::Vector2 at_position);
	void _on_AnimationPlayer_animation_finished(std::string anim_name);

protected:
	void _ready();
	void _physics_process(double delta);

	void _on_hurt(Hitbox& hitbox) override;
	virtual void _on_hit_something(engine::Node* thing_hit, int damage_dealt);

	engine::NodeRef<AttackBehavior> _current_attack_behavior;
	// Where it was when set, for fetching ahead only (see Unit::_fetch_node).
	const engine::Node* _attack_behavior_address = nullptr;
	std::uint32_t _attack_behavior_slot = 0;
	std::vector<engine::NodeRef<AttackBehavior>> _all_attack_behaviors;
	std::vector<engine::NodeRef<EnemyProjectileRotating>> _all_additional_projectiles;
	double _idle_playback_speed = 1.0;
	double _update_target_ticks = 0.0; // ticks since the last periodic choice
	// The units whose `died` this enemy already listens to (only update_target
	// connects it). A crowded player's signal has a listener per enemy, so
	// asking the signal would walk them all at every new choice of target.
	std::vector<engine::ObjectId> _watched_targets;

private:
	void _make_missing_animations();
	void _update_contact_hitbox();
	int _percent_of_health(double percent, double endless_divisor) const;

	Hitbox* _hitbox = nullptr; // own child, the contact hitbox
	bool _contact_off = false; // switched off while knocked back
	int _pull_lowering_ticks_left = 0;
};

} // namespace game
