/*
 * Runs an automatic gun as a loop between the fixed-rate update and the animation player. Range
 * signals keep a list of live entities; each tick picks the nearest of them and, when cooldown and
 * distance allow, starts the "shoot" animation, whose method key fires the volley. With a live
 * target it is the end of that animation, not the volley, that frees the turret and draws the next
 * cooldown. A boost rewrites `base_stats` in place and keeps a copy to put back, with
 * `reload_data()` after each change.
 */
#include "game/entities/structures/turret.h"

#include "game/effects/items/turret_effect.h"
#include "game/projectiles/projectile.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/animation.h"
#include "engine/core/animation_player.h"
#include "engine/core/area_2d.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/shape_2d.h"
#include "engine/core/timer.h"

#include <algorithm>
#include <cmath>

namespace game {

void Turret::set_data(const StructureEffect& data) {
	Structure::set_data(data);
	if (const auto* turret = dynamic_cast<const TurretEffect*>(&data)) {
		_base_shooting_speed = turret->shooting_animation_speed;
		_damage_tracking_key = turret->tracking_key;
	} else {
		_base_shooting_speed = 1.0;
		_damage_tracking_key.clear();
	}
	_shooting_speed = _base_shooting_speed;
}

void Turret::reload_data() {
	Structure::reload_data();
	_set_range_radius();
}

void Turret::_set_range_radius() {
	// Reached from `_ready()` and from `reload_data()`; without the shape or the stats the circle
	// is left as it is. A negative range gives radius 0.
	if (_range_shape && stats) {
		_range_shape->set_shape(engine::Shape2D::circle(std::max(0, stats->max_range)));
	}
}

void Turret::_ready() {
	if (auto* timer = get_node<engine::Timer>("BoostTimer")) {
		_boost_duration_ticks = static_cast<int>(std::lround(timer->wait_time * Utils::get().physics_fps()));
	}
	_range = get_node<engine::Area2D>("Range");
	if (_range) {
		_range_shape = _range->get_node<engine::CollisionShape2D>("Collision");
		_range->body_entered.connect(this, &Turret::_on_Range_body_entered);
		_range->body_exited.connect(this, &Turret::_on_Range_body_exited);
	}
	_set_range_radius();
	if (_animation_player) {
		// Comes before the calls below: "idle" must exist to be played, and `set_shooting_speed()`
		// reads the length of "shoot".
		_make_missing_animations();
		_animation_player->animation_finished.connect(this, &Turret::_on_AnimationPlayer_animation_finished);
		_animation_player->play("idle");
	}
	set_shooting_speed();
}

void Turret::_make_missing_animations() {
	engine::AnimationPlayer& player = *_animation_player;
	if (!player.has_animation("idle")) {
		auto idle = std::make_shared<engine::Animation>();
		idle->set_length(1.0);
		idle->set_loop(true);
		player.add_animation("idle", idle);
	}
	if (!player.has_animation("shoot")) {
		auto shoot_anim = std::make_shared<engine::Animation>();
		shoot_anim->set_length(shoot_animation_length);
		shoot_anim->add_method_track(".").add_key(shoot_key_time, &Turret::shoot);
		player.add_animation("shoot", shoot_anim);
	}
}

void Turret::set_shooting_speed() {
	_shooting_speed = _base_shooting_speed;
	const engine::Animation* shoot_anim = _animation_player ? _animation_player->get_animation("shoot") : nullptr;
	// With a 0.5 s animation (30 ticks) and base speed 1, a cooldown of 40 leaves the speed at 1
	// and a cooldown of 20 gives 30 / 20 = 1.5. A cooldown of 5 asks for 6 and is held at the cap
	// of 3, so the animation then takes 10 ticks and outlasts the cooldown.
	const double length_ticks = (shoot_anim ? shoot_anim->get_length() : shoot_animation_length) * 60.0;
	const int max_cooldown = get_max_cooldown();
	if (max_cooldown <= 0) {
		// Ready every tick: the animation plays as fast as it may.
		_shooting_speed = max_turret_anim_speed;
		return;
	}
	if (_shooting_speed > 0.0 && length_ticks / _shooting_speed > max_cooldown) {
		_shooting_speed = std::min(length_ticks / max_cooldown, max_turret_anim_speed);
	}
}

int Turret::get_max_cooldown() const {
	if (!stats) {
		return 0;
	}
	return WeaponService::get().apply_structure_attack_speed_effects(stats->cooldown, player_index);
}

bool Turret::is_big_reload_active(bool at_wave_begin) const {
	if (at_wave_begin || !stats || stats->additional_cooldown_every_x_shots <= 0) {
		return false;
	}
	// With a long reload every 5 shots this holds at counts 5, 10 and so on, but also at 0: before
	// the first shot only `at_wave_begin` keeps the long reload away.
	return _nb_shots_taken % stats->additional_cooldown_every_x_shots == 0;
}

double Turret::get_next_cooldown(bool at_wave_begin) const {
	if (!stats) {
		return 0.0;
	}
	if (is_big_reload_active(at_wave_begin)) {
		// The multiplier goes in before the attack speed effects and nothing is random: 40 ticks
		// times 3 enters them as 120.
		const int long_reload = static_cast<int>(stats->cooldown * stats->additional_cooldown_multiplier);
		return std::max(0, WeaponService::get().apply_structure_attack_speed_effects(long_reload, player_index));
	}
	const int max_cooldown = get_max_cooldown();
	if (max_cooldown <= 0) {
		return 0.0;
	}
	// A maximum of 40 draws from 28 to 52 ticks; a maximum of 1 draws from 1 to 1.3.
	const double low = std::max(1.0, 0.7 * max_cooldown);
	const double high = std::max(low, 1.3 * max_cooldown);
	return engine::global_rng().randf_range(low, high);
}

void Turret::_physics_process(double delta) {
	if (dead) {
		return;
	}
	if (_boost_ticks_left > 0 && --_boost_ticks_left == 0) {
		boost_ended();
	}
	_cooldown = std::max(_cooldown - Utils::get().physics_one(delta), 0.0);
	const double min_range = stats ? stats->min_range : 0.0;
	// Chosen anew each tick, also during the "shoot" animation, so the volley aims at whatever is
	// nearest when the key is reached, not at the target that started it.
	if (auto nearest = Utils::get_nearest(_targets_in_range, get_global_position(), min_range)) {
		_current_target = nearest->target;
	} else {
		_current_target = nullptr;
	}
	if (should_shoot()) {
		_is_shooting = true;
		if (_animation_player) {
			_animation_player->play("shoot", _shooting_speed);
		}
	}
}

bool Turret::should_shoot() const {
	if (_cooldown > 0.0 || _is_shooting || !stats) {
		return false;
	}
	const Entity* target = _current_target.get();
	if (!target || target->dead) {
		return false;
	}
	// Cut to whole pixels: with a `max_range` of 300, a target at 300.9 still counts as in range.
	const double distance = std::trunc(get_global_position().distance_to(target->get_global_position()));
	return distance >= stats->min_range && distance <= stats->max_range;
}

void Turret::shoot() {
	if (!stats) {
		return;
	}
	// Counted before the cooldown is drawn, so the shot that completes a series is the one
	// followed by the long reload.
	++_nb_shots_taken;
	const Entity* target = _current_target.get();
	// When the target is lost during the wind-up, the volley still leaves, along the rotation of
	// the previous aim.
	if (!target || target->dead) {
		_is_shooting = false;
		_cooldown = get_next_cooldown();
	} else {
		// An accuracy of 0.9 turns the aim by up to 0.1 radians either way, once for the whole
		// volley; `projectile_spread` is then drawn for each projectile.
		const double jitter = 1.0 - stats->accuracy;
		_next_proj_rotation = (target->get_global_position() - get_global_position()).angle() +
							  engine::global_rng().randf_range(-jitter, jitter);
	}
	_play_sound(stats->shooting_sounds, stats->sound_db_mod, 0.2);
	const engine::Vector2 muzzle = get_muzzle_position();
	for (int i = 0; i < stats->nb_projectiles; ++i) {
		_spawn_projectile(muzzle);
	}
	// The running animation was given its speed when it started, so this takes effect from the
	// next shot on.
	if (reset_shooting_speed_on_shoot) {
		set_shooting_speed();
		reset_shooting_speed_on_shoot = false;
	}
}

Projectile* Turret::_spawn_projectile(engine::Vector2 position) {
	const double angle = engine::global_rng().randf_range(
			_next_proj_rotation - stats->projectile_spread, _next_proj_rotation + stats->projectile_spread);
	WeaponServiceSpawnProjectileArgs args;
	args.knockback_direction = engine::Vector2(std::cos(angle), std::sin(angle));
	args.effects = effects;
	args.from_player_index = player_index;
	args.damage_tracking_key = _damage_tracking_key;
	args.deferred = false;
	engine::Node* made = WeaponService::get().spawn_projectile(position, *stats, angle, this, args);
	return dynamic_cast<Projectile*>(made);
}

void Turret::_on_AnimationPlayer_animation_finished(std::string name) {
	if (name != "shoot" || dead) {
		return;
	}
	_is_shooting = false;
	_cooldown = get_next_cooldown();
	_animation_player->play("idle", 1.0);
}

void Turret::set_instant_shoot() {
	_cooldown = 0.0;
	// Doubles the current speed, so calls before the next shot add up: 1, 2, then the cap of 3. A
	// shot under way still blocks the next one until it ends.
	_shooting_speed = std::min(2.0 * _shooting_speed, max_turret_anim_speed);
	reset_shooting_speed_on_shoot = true;
}

void Turret::_on_Range_body_entered(engine::PhysicsBody2D* body) {
	auto* entity = dynamic_cast<Entity*>(body);
	if (!entity || entity->dead) {
		return;
	}
	if (_targets_in_range.contains(entity)) {
		return;
	}
	_targets_in_range.emplace_back(entity);
	if (!entity->died.is_connected(this, &Turret::_on_target_died)) {
		entity->died.connect(this, &Turret::_on_target_died);
	}
}

void Turret::_on_Range_body_exited(engine::PhysicsBody2D* body) {
	auto* entity = dynamic_cast<Entity*>(body);
	if (!entity) {
		return;
	}
	entity->died.disconnect(this, &Turret::_on_target_died);
	_remove_target(entity);
}

void Turret::_on_target_died(Entity* entity, const Entity::DieArgs&) { _remove_target(entity); }

void Turret::_remove_target(Entity* entity) {
	_targets_in_range.erase(entity);
	// Dropped at once, not at the next tick, so a `shoot()` in between does not aim at an entity
	// that has left.
	if (_current_target.get() == entity) {
		_current_target = nullptr;
	}
}

void Turret::boost(const BoostArgs& boost_args) {
	if (!can_be_boosted || !base_stats) {
		return;
	}
	Structure::boost(boost_args);
	if (!_original_base_stats) {
		// A boost during a boost keeps the first copy, so the end restores the unboosted numbers.
		_original_base_stats = std::static_pointer_cast<RangedWeaponStats>(base_stats->duplicate());
	}
	// The percentages act on the current numbers and the results are cut to whole ones: damage 10
	// with 25 gives 12, cooldown 40 with 25 gives 30. A second boost scales the already boosted
	// values.
	base_stats->damage = static_cast<int>(base_stats->damage * (1.0 + boost_args.damage_boost / 100.0));
	base_stats->max_range = static_cast<int>(base_stats->max_range * (1.0 + boost_args.range_boost / 100.0));
	base_stats->cooldown =
			static_cast<int>(base_stats->cooldown - base_stats->cooldown * boost_args.attack_speed_boost / 100.0);
	reload_data();
	// Shortens the wait already running too: a maximum of 30 ticks with 25 takes 7.5 off. The
	// boost's length then starts again in full.
	_cooldown = std::max(0.0, _cooldown - get_max_cooldown() * boost_args.attack_speed_boost / 100.0);
	_boost_ticks_left = _boost_duration_ticks;
}

void Turret::boost_ended() {
	Structure::boost_ended();
	// Matters when the end does not come from the countdown: leftover ticks would end the boost a
	// second time.
	_boost_ticks_left = 0;
	if (_original_base_stats) {
		// The emptied pointer marks that no boost is running, so the next `boost()` takes a fresh
		// copy.
		base_stats = std::move(_original_base_stats);
		_original_base_stats = nullptr;
		reload_data();
	}
}

} // namespace game
