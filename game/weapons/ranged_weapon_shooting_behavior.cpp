/*
 * Fires a volley and then rocks the sprite back and forth. shoot calls shoot_projectile once per
 * projectile; that one spawns it at the muzzle and emits projectile_shot, which RangedWeapon uses
 * to connect hits, before shoot stamps the shared attack id on the hitbox. The volley leaves at
 * once, while the tween only shows the recoil and lowers the shooting flag at its end.
 */
#include "game/weapons/ranged_weapon_shooting_behavior.h"

#include "game/overlap/hitbox.h"
#include "game/projectiles/projectile.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/combat_sounds.h"
#include "game/weapons/ranged_shooting_data.h"
#include "game/weapons/ranged_weapon_stats.h"
#include "game/weapons/weapon.h"

#include "engine/core/easing.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/tween.h"

namespace game {

void RangedWeaponShootingBehavior::shoot(double distance) {
	(void)distance;
	Weapon* weapon = get_weapon();
	if (weapon == nullptr || !weapon->current_stats) {
		return;
	}
	const auto* live = dynamic_cast<const RangedWeaponStats*>(weapon->current_stats.get());
	CombatSounds::play_random(*weapon, weapon->current_stats->shooting_sounds, weapon->current_stats->sound_db_mod, 0.2);
	engine::Sprite2D* sprite = weapon->get_sprite();
	const engine::Vector2 rest = sprite ? sprite->get_position() : engine::Vector2();
	weapon->set_shooting(true);
	const int attack_id = _get_next_attack_id();

	// A record of another class still sounds and recoils, but fires nothing.
	const int count = live ? live->nb_projectiles : 0;
	for (int i = 0; i < count; ++i) {
		const double aim = weapon->get_rotation();
		// Drawn anew per projectile: an aim of 1.0 with a spread of 0.2 gives angles from 0.8 to
		// 1.2 radians.
		const double angle = engine::global_rng().randf_range(aim - live->projectile_spread, aim + live->projectile_spread);
		engine::Node* made = shoot_projectile(angle, engine::Vector2::from_angle(angle));
		if (auto* projectile = dynamic_cast<Projectile*>(made)) {
			if (Hitbox* hitbox = projectile->get_hitbox()) {
				hitbox->player_attack_id = attack_id;
			}
		}
	}

	engine::Tween* tween = weapon->get_tween();
	const RangedShootingData timing(*weapon->current_stats, weapon->get_player_index());
	// Half of atk_duration is one way of the recoil, so out and back together fill it.
	const double recoil_duration = timing.atk_duration / 2.0;
	// With nothing to animate, no callback would lower the flag and the weapon would never fire
	// again.
	if (sprite == nullptr || tween == nullptr) {
		weapon->set_shooting(false);
		return;
	}
	tween->kill();
	const engine::Vector2 back(rest.x - weapon->current_stats->recoil, rest.y);
	tween->tween_property(sprite, &engine::Node2D::get_position, &engine::Node2D::set_position, back, recoil_duration)
			.set_trans(engine::Transition::EXPO)
			.set_ease(engine::Ease::OUT);
	tween->tween_property(sprite, &engine::Node2D::get_position, &engine::Node2D::set_position, rest, recoil_duration)
			.set_trans(engine::Transition::EXPO)
			.set_ease(engine::Ease::OUT);
	// The callback may outlive the weapon, so it asks the reference first.
	engine::NodeRef<Weapon> owner = weapon;
	tween->tween_callback(weapon, [owner] {
		if (Weapon* shooter = owner.get()) {
			shooter->set_shooting(false);
		}
	});
}

engine::Node* RangedWeaponShootingBehavior::shoot_projectile(std::optional<double> rotation, engine::Vector2 knockback) {
	Weapon* weapon = get_weapon();
	const auto* live = weapon ? dynamic_cast<const RangedWeaponStats*>(weapon->current_stats.get()) : nullptr;
	if (live == nullptr) {
		return nullptr;
	}
	WeaponServiceSpawnProjectileArgs args;
	args.knockback_direction = knockback;
	args.effects = weapon->effects;
	args.from_player_index = weapon->get_player_index();
	// Without a muzzle the projectile starts at the weapon's own position.
	const engine::Vector2 from = weapon->get_muzzle() ? weapon->get_muzzle()->get_global_position()
													  : weapon->get_global_position();
	engine::Node* projectile =
			WeaponService::get().spawn_projectile(from, *live, rotation.value_or(weapon->get_rotation()), weapon, args);
	if (projectile) {
		projectile_shot.emit(projectile);
	}
	return projectile;
}

} // namespace game
