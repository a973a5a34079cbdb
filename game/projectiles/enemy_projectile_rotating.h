#pragma once

#include "game/projectiles/enemy_projectile.h"

namespace game {

// An orbiting projectile that sits in a rotating pivot of an enemy's scene:
// it drifts outward along its pivot's x axis until `actual_target_distance`,
// and its owner registers it so its damage follows the enemy's
// (Enemy::register_additional_projectile).
class EnemyProjectileRotating : public EnemyProjectile {
	ENGINE_NODE(EnemyProjectileRotating, EnemyProjectile)
public:
	// Scene settings.
	int min_target_distance = 100;
	int max_target_distance = 100;
	int speed = 100; // pixels per second, times the run's enemy speed factor
	bool destroy_on_hit = false;
	double damage = 1.0;
	double damage_increase_each_wave = 1.0;

	// Drawn at set-up within [min_target_distance, max_target_distance].
	double actual_target_distance = 0.0;

protected:
	void _ready();
	void _physics_process(double delta);
	void _on_hit(engine::Node* thing_hit, int damage_dealt) override;
};

} // namespace game
