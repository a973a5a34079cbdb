/*
 * Scales the damage to the wave and picks a target distance at set-up, then moves the projectile
 * outward until it gets there.
 */
#include "game/projectiles/enemy_projectile_rotating.h"

#include "game/singletons/run_data.h"

#include "engine/core/random_number_generator.h"

#include <cmath>

namespace game {

void EnemyProjectileRotating::_ready() {
	const int wave = RunData::get().current_wave;
	// Wave 1 adds nothing. With damage 1 and 0.7 per wave, wave 5 gives 1 + 4 * 0.7 = 3.8, cut to
	// 3.
	set_damage(std::trunc(damage + (wave - 1) * damage_increase_each_wave));
	actual_target_distance = engine::global_rng().randf_range(
			static_cast<double>(min_target_distance), static_cast<double>(max_target_distance));
}

void EnemyProjectileRotating::_physics_process(double delta) {
	engine::Vector2 position = get_position();
	// The last step is not clamped, so the projectile may stop slightly past the target.
	if (position.x < actual_target_distance) {
		position.x += speed * RunData::get().current_run_accessibility_settings.speed * delta;
		set_position(position);
	}
}

void EnemyProjectileRotating::_on_hit(engine::Node* thing_hit, int damage_dealt) {
	if (destroy_on_hit) {
		set_to_be_destroyed();
	}
	// Skips EnemyProjectile's handler, which would end the projectile on every hit whatever
	// `destroy_on_hit` says.
	Projectile::_on_hit(thing_hit, damage_dealt);
}

} // namespace game
