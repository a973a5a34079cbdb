#pragma once

#include "game/entities/structures/structure.h"
#include "game/global/ref_list.h"

#include "engine/core/object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Area2D;
class CollisionShape2D;
class PhysicsBody2D;
} // namespace engine

namespace game {

class Projectile;

// A structure that shoots the nearest body in its `Range` (an area whose
// circle always has the live `max_range` as radius). The plain, rocket,
// laser and healing turrets are this class with their own stats and scenes.
//
// Its cycle: ready (cooldown 0) → shooting (the "shoot" animation, whose
// method key calls `shoot()`) → cooling down (counted in ticks) → ready.
// The scene may carry "shoot" and "idle" animations; missing ones are made
// from `shoot_animation_length` and `shoot_key_time`. An optional
// `BoostTimer` child gives the length of a boost (counted in ticks, never
// started); without it a boost lasts until the end of the wave.
class Turret : public Structure {
	ENGINE_NODE(Turret, Structure)
public:
	// Scene settings.
	double max_turret_anim_speed = 3.0;
	double shoot_animation_length = 0.5; // seconds, for a "shoot" made here
	double shoot_key_time = 0.25;        // when that animation calls shoot()

	bool reset_shooting_speed_on_shoot = false;

	void set_data(const StructureEffect& data) override;
	void reload_data() override;

	// Speeds the "shoot" animation up so it fits in the cooldown, up to the cap.
	// Starts again from the effect's speed, so a doubled speed comes back down.
	void set_shooting_speed();
	// Ready, not shooting, and a live current target within [min_range, max_range].
	virtual bool should_shoot() const;
	// Fires one volley: called by the "shoot" animation.
	virtual void shoot();
	// Ready at once, the next shot's animation twice as fast (up to the cap).
	void set_instant_shoot();
	void boost(const BoostArgs& boost_args) override;
	void boost_ended() override;

	// The cooldown in ticks; the wave controller sets it to 0 for a reload.
	double get_cooldown() const { return _cooldown; }
	void set_cooldown(double ticks) { _cooldown = ticks < 0.0 ? 0.0 : ticks; }
	double get_shooting_speed() const { return _shooting_speed; }
	bool is_shooting() const { return _is_shooting; }
	int get_nb_shots_taken() const { return _nb_shots_taken; }
	double get_next_proj_rotation() const { return _next_proj_rotation; }
	Entity* get_current_target() const { return _current_target.get(); }
	const RefList<Entity>& get_targets_in_range() const { return _targets_in_range; }
	const std::string& get_damage_tracking_key() const { return _damage_tracking_key; }
	// Ticks left of a running boost (0 when none or without end).
	int get_boost_ticks_left() const { return _boost_ticks_left; }

	// The structure attack speed applied to the live cooldown.
	int get_max_cooldown() const;
	// The long reload when due, else a draw in [max(1, 0.7 M), 1.3 M]; never below 0.
	double get_next_cooldown(bool at_wave_begin = false) const;
	bool is_big_reload_active(bool at_wave_begin = false) const;

protected:
	void _ready();
	void _physics_process(double delta);

	// One projectile from `position` at a random angle around the aim.
	virtual Projectile* _spawn_projectile(engine::Vector2 position);
	void _set_range_radius();
	void _on_AnimationPlayer_animation_finished(std::string name);

	double _shooting_speed = 1.0;
	double _base_shooting_speed = 1.0; // the effect's
	RefList<Entity> _targets_in_range;
	engine::NodeRef<Entity> _current_target;
	double _cooldown = 0.0;
	bool _is_shooting = false;
	double _next_proj_rotation = 0.0;
	std::shared_ptr<RangedWeaponStats> _original_base_stats;
	std::string _damage_tracking_key;
	int _nb_shots_taken = 0;
	int _boost_duration_ticks = 0; // 0: boosts do not end
	int _boost_ticks_left = 0;

	engine::Area2D* _range = nullptr;            // own child
	engine::CollisionShape2D* _range_shape = nullptr; // its circle

private:
	void _on_Range_body_entered(engine::PhysicsBody2D* body);
	void _on_Range_body_exited(engine::PhysicsBody2D* body);
	void _on_target_died(Entity* entity, const Entity::DieArgs& die_args);
	void _make_missing_animations();
	void _remove_target(Entity* entity);
};

} // namespace game
