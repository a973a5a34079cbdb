/*
 * Performs a charge in two halves, the first paced by the owner's animation, the second by a tick
 * counter. The update only asks for the animation; its start point holds the owner still and makes
 * it heavy, and its firing point releases it on a locked direction and starts the dash counter and
 * the next cooldown together. When the counter runs out, the update puts speed, lock and mass
 * back; `stop_attack()` does so for a charge cut short.
 */
#include "game/entities/units/enemies/attack_behaviors/charging_attack_behavior.h"

#include "game/entities/units/enemies/enemy.h"
#include "game/singletons/run_data.h"
#include "game/singletons/utils.h"

#include "engine/core/animation_player.h"
#include "engine/core/random_number_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

void ChargingAttackBehavior::_ready() {
	_current_cd = get_cd();
	_unlock_duration = charge_duration;
}

Behavior& ChargingAttackBehavior::init(engine::Node2D& parent) {
	AttackBehavior::init(parent);
	if (const Enemy* enemy = get_enemy()) {
		// Taken once, before any wind-up, as the one reference for both scaling and restoring the
		// mass.
		_base_mass = enemy->get_mass();
	}
	return *this;
}

// Has side effects: when the long cooldown is due it resets the count and emits the signal, so
// call it once per cooldown. With 3 as the setting, the third dash is followed by the long one.
double ChargingAttackBehavior::get_cd() {
	if (long_cooldown_every_x_shoots != 0 && _shots_taken >= long_cooldown_every_x_shoots) {
		_shots_taken = 0;
		entered_long_cooldown.emit();
		return long_cooldown;
	}
	return draw_cooldown(cooldown, max_cd_randomization);
}

int ChargingAttackBehavior::get_rand_target_size() const {
	// A `max_range` of 300 gives 60; one of 4000 would give 800 and is held at 600.
	return rand_target_size == -1 ? std::min(600, max_range / 5) : rand_target_size;
}

void ChargingAttackBehavior::physics_process(double delta) {
	if (_dash_ticks_left > 0 && --_dash_ticks_left == 0) {
		on_unlock_move_timer_timeout();
	}
	count_down(_current_cd, delta);
	Enemy* enemy = get_enemy();
	if (enemy == nullptr || _current_cd > 0.0 || !_is_target_in_range(min_range, max_range)) {
		return;
	}
	// The cooldown stays at 0 until `shoot()` sets it, so this request repeats through the wind-up
	// while the target stays in range.
	if (engine::AnimationPlayer* player = enemy->get_animation_player()) {
		player->set_speed_scale(attack_anim_speed);
		player->play(enemy->shoot_animation_name);
	}
}

void ChargingAttackBehavior::start_shoot() {
	started_shooting.emit();
	if (target_calculation_timing == Timing::START_SHOOT) {
		set_target();
	}
	if (Enemy* enemy = get_enemy()) {
		enemy->set_can_move(false);
		// Scaled from the stored mass, not the current one, so a repeated wind-up does not
		// multiply it again: a mass of 2 becomes 10 each time.
		enemy->set_mass(_base_mass * MASS_MULTIPLIER);
	}
}

void ChargingAttackBehavior::set_target() {
	Enemy* enemy = get_enemy();
	if (enemy == nullptr) {
		return;
	}
	engine::RandomNumberGenerator& rng = engine::global_rng();
	const engine::Vector2 owner = enemy->get_global_position();
	const Unit* aimed = _target();
	switch (target) {
	case TargetType::PLAYER:
		// Without a target the direction of the previous charge stays in use.
		if (aimed) {
			_charge_direction = aimed->get_global_position() - owner;
		}
		break;
	case TargetType::RAND_POINT_AROUND_PLAYER: {
		if (aimed == nullptr) {
			break;
		}
		const double size = get_rand_target_size();
		engine::Vector2 offset(rng.randf_range(-size, size), rng.randf_range(-size, size));
		const engine::Vector2 moving = aimed->get_current_movement().normalized();
		// Keeps the offset within 90 degrees of the target's own movement, so the charge leads it.
		// With a size of 60 its length is 15 to 60 pixels. A standing target keeps the square
		// offset drawn above.
		if (only_positions_in_target_direction && moving != engine::Vector2()) {
			const double turn = rng.randf_range(-std::numbers::pi / 2.0, std::numbers::pi / 2.0);
			offset = moving.rotated(turn) * rng.randf_range(size / 4.0, size);
		}
		const engine::Vector2 target_pos = aimed->get_global_position();
		// Aims past the target by `size`: a target 200 pixels away with a size of 60 gives a
		// charge vector of 260 before the offset.
		const engine::Vector2 beyond = (target_pos - owner).normalized() * size;
		_charge_direction = target_pos + beyond + offset - owner;
		if (scale_charge_duration_with_range) {
			// Starts from `charge_duration` each time, so the extra does not pile up: a vector of
			// 300 pixels adds 300 / 250 / 60 = 0.02 s.
			_unlock_duration = charge_duration + _charge_direction.length() / 250.0 / 60.0;
		}
		break;
	}
	case TargetType::RAND_POINT: {
		const engine::Vector2 low = enemy->get_min_pos();
		const engine::Vector2 high = enemy->get_max_pos();
		const engine::Vector2 point(rng.randf_range(low.x, high.x), rng.randf_range(low.y, high.y));
		_charge_direction = point - owner;
		break;
	}
	}
}

void ChargingAttackBehavior::shoot() {
	if (target_calculation_timing == Timing::SHOOT) {
		set_target();
	}
	Enemy* enemy = get_enemy();
	if (enemy == nullptr) {
		return;
	}
	enemy->set_can_move(true);
	enemy->set_move_locked(true);
	enemy->bonus_speed =
			static_cast<int>(std::trunc(charge_speed * RunData::get().current_run_accessibility_settings.speed));
	enemy->set_current_movement(_charge_direction);
	// At least one tick, because the update ends a dash only when the counter drops from 1 to 0;
	// at 0 the lock would stay.
	_dash_ticks_left = std::max(1, static_cast<int>(std::lround(_unlock_duration * Utils::get().physics_fps())));
	// Counted before `get_cd()`, so this dash can itself bring on the long cooldown. A draw of 60
	// after a 1 s dash at 60 ticks a second gives 120.
	++_shots_taken;
	_current_cd = get_cd() + charge_duration * Utils::get().physics_fps();
}

void ChargingAttackBehavior::on_unlock_move_timer_timeout() {
	_dash_ticks_left = 0;
	Enemy* enemy = get_enemy();
	if (enemy == nullptr) {
		return;
	}
	enemy->bonus_speed = 0;
	if (engine::AnimationPlayer* player = enemy->get_animation_player()) {
		player->set_speed_scale(enemy->get_idle_playback_speed());
	}
	_restore_mass();
	if (enemy->is_move_locked()) {
		enemy->set_move_locked(false);
		move_unlocked.emit();
	}
}

void ChargingAttackBehavior::stop_attack() {
	// The animation speed is left alone: a dying owner plays its death now.
	if (Enemy* enemy = get_enemy(); enemy && _dash_ticks_left > 0) {
		_dash_ticks_left = 0;
		enemy->bonus_speed = 0;
		enemy->set_move_locked(false);
	}
	// Outside the test above, since a wind-up broken off before the dash has the raised mass but
	// no dash ticks.
	_restore_mass();
}

void ChargingAttackBehavior::_restore_mass() {
	if (Enemy* enemy = get_enemy()) {
		enemy->set_mass(_base_mass);
	}
}

void ChargingAttackBehavior::animation_finished(std::string_view anim_name) {
	if (anim_name != "shoot") {
		return;
	}
	if (const Enemy* enemy = get_enemy()) {
		if (engine::AnimationPlayer* player = enemy->get_animation_player()) {
			// Speeds up what plays during the rest of the dash; the end of the dash sets the idle
			// speed again.
			player->set_speed_scale(player->get_speed_scale() * 2.0);
		}
	}
}

} // namespace game
