/*
 * Plays a melee attack as a chain of timed sprite moves: wind-up, strike, return. shoot stores the
 * rest position, the timing and the return-damage flag, then _thrust or _sweep queues the whole
 * chain at once. The callbacks queued between the moves run later, switching the hitbox on after
 * the wind-up and off after the strike or the return. The shooting flag goes up in shoot and comes
 * down in _attack_ended, and Weapon::should_shoot refuses a new attack in between.
 */
#include "game/weapons/melee_weapon_shooting_behavior.h"

#include "game/overlap/hitbox.h"
#include "game/weapons/combat_sounds.h"
#include "game/weapons/melee_shooting_data.h"
#include "game/weapons/melee_weapon.h"
#include "game/weapons/melee_weapon_stats.h"

#include "engine/core/easing.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

using engine::Ease;
using engine::Transition;
using engine::Vector2;

// A move of the sprite's position on the tween, exponential ease-out unless told otherwise.
void move(engine::Tween& tween, engine::Sprite2D& sprite, Vector2 to, double duration,
		Transition transition = Transition::EXPO) {
	tween.tween_property(&sprite, &engine::Node2D::get_position, &engine::Node2D::set_position, to, duration)
			.set_trans(transition)
			.set_ease(Ease::OUT);
}

// parallel ties the turn to the tween step queued just before it, so a turn has to follow the move
// it goes with.
void turn(engine::Tween& tween, engine::Sprite2D& sprite, double to, double duration,
		Transition transition = Transition::EXPO) {
	tween.parallel()
			.tween_property(&sprite, &engine::Node2D::get_rotation, &engine::Node2D::set_rotation, to, duration)
			.set_trans(transition)
			.set_ease(Ease::OUT);
}

} // namespace

void MeleeWeaponShootingBehavior::shoot(double distance) {
	auto* weapon = dynamic_cast<MeleeWeapon*>(get_weapon());
	// Leaving before set_shooting(true) matters: without a tween no _attack_ended would come to
	// lower the flag again.
	if (weapon == nullptr || !weapon->current_stats || weapon->get_sprite() == nullptr || weapon->get_tween() == nullptr) {
		return;
	}
	// Read while the sprite is at rest; taken during a swing, it would shift the place that the
	// return move ends at.
	_rest_position = weapon->get_sprite()->get_position();
	_shooting_data = std::make_shared<MeleeShootingData>(*weapon->current_stats, weapon->get_player_index());
	const auto* base = dynamic_cast<const MeleeWeaponStats*>(weapon->stats.get());
	_deal_dmg_on_return = base && base->deal_dmg_on_return;
	weapon->set_shooting(true);
	if (weapon->next_attack_type == MeleeAttackType::SWEEP) {
		_sweep(distance);
	} else {
		_thrust();
	}
}

void MeleeWeaponShootingBehavior::_thrust() {
	Weapon& weapon = *get_weapon();
	engine::Sprite2D& sprite = *weapon.get_sprite();
	engine::Tween& tween = *weapon.get_tween();
	const WeaponStats& live = *weapon.current_stats;
	if (Hitbox* hitbox = weapon.get_hitbox()) {
		hitbox->player_attack_id = _get_next_attack_id();
	}
	tween.kill();
	move(tween, sprite, Vector2(_rest_position.x - live.recoil, _rest_position.y), _shooting_data->recoil_duration);
	tween.tween_callback(this, &MeleeWeaponShootingBehavior::_strike_started);
	move(tween, sprite, Vector2(_rest_position.x + live.max_range, _rest_position.y),
			_shooting_data->atk_duration / 2.0);
	tween.tween_callback(this, &MeleeWeaponShootingBehavior::_strike_ended);
	move(tween, sprite, _rest_position, _shooting_data->back_duration);
	tween.tween_callback(this, &MeleeWeaponShootingBehavior::_attack_ended);
}

void MeleeWeaponShootingBehavior::_sweep(double distance) {
	auto& weapon = static_cast<MeleeWeapon&>(*get_weapon());
	engine::Sprite2D& sprite = *weapon.get_sprite();
	engine::Tween& tween = *weapon.get_tween();
	const WeaponStats& live = *weapon.current_stats;
	if (Hitbox* hitbox = weapon.get_hitbox()) {
		hitbox->player_attack_id = _get_next_attack_id();
	}
	// The range has the last word over the minimum: with a range of 400, a target at 120 gives 250
	// and one at 500 gives 400, but a range of 200 gives 200 for both.
	const double attack_distance = std::min<double>(live.max_range, std::max(MIN_SWEEP_DISTANCE, distance));
	_shooting_data->update_atk_duration(attack_distance);
	const double side_range = attack_distance / 2.0;
	const double sweep_angle = SWEEP_ANGLE * std::numbers::pi;
	// update_atk_duration has to run first, as this reads its result. Two halves of a quarter each
	// make the strike last half of atk_duration, like the outward move of a thrust.
	const double half_sweep_time = _shooting_data->atk_duration / 4.0;
	double first_side = -side_range;
	double first_angle = -sweep_angle;
	// For an attack distance of 300 the unflipped path runs from y -150 through 225 forward (0.75
	// × 300) to y +150. A flipped sprite swaps both the side and the angle, so it swings the other
	// way.
	if (sprite.flip_v) {
		first_side = side_range;
		first_angle = sweep_angle;
	}
	const double sweep_range = MeleeWeapon::get_sweep_range(attack_distance);
	const double recoil = live.recoil;

	tween.kill();
	move(tween, sprite, Vector2(_rest_position.x - recoil, _rest_position.y + first_side),
			_shooting_data->recoil_duration);
	turn(tween, sprite, first_angle, _shooting_data->recoil_duration);
	tween.tween_callback(this, &MeleeWeaponShootingBehavior::_strike_started);
	move(tween, sprite, Vector2(_rest_position.x + 0.75 * sweep_range, _rest_position.y), half_sweep_time,
			Transition::LINEAR);
	turn(tween, sprite, 0.0, half_sweep_time, Transition::LINEAR);
	move(tween, sprite, Vector2(_rest_position.x - recoil, _rest_position.y - first_side), half_sweep_time,
			Transition::LINEAR);
	turn(tween, sprite, -first_angle, half_sweep_time, Transition::LINEAR);
	tween.tween_callback(this, &MeleeWeaponShootingBehavior::_strike_ended);
	move(tween, sprite, _rest_position, _shooting_data->back_duration);
	turn(tween, sprite, 0.0, _shooting_data->back_duration);
	tween.tween_callback(this, &MeleeWeaponShootingBehavior::_attack_ended);
}

void MeleeWeaponShootingBehavior::_strike_started() {
	Weapon* weapon = get_weapon();
	if (weapon == nullptr || !weapon->current_stats) {
		return;
	}
	// Looked up again here, since init_stats may have replaced the record during the wind-up.
	const WeaponStats& live = *weapon->current_stats;
	CombatSounds::play_random(*weapon, live.shooting_sounds, live.sound_db_mod, 0.2);
	weapon->enable_hitbox();
}

void MeleeWeaponShootingBehavior::_strike_ended() {
	if (Weapon* weapon = get_weapon(); weapon && !_deal_dmg_on_return) {
		weapon->disable_hitbox();
	}
}

void MeleeWeaponShootingBehavior::_attack_ended() {
	if (Weapon* weapon = get_weapon()) {
		if (_deal_dmg_on_return) {
			weapon->disable_hitbox();
		}
		weapon->set_shooting(false);
	}
}

} // namespace game
