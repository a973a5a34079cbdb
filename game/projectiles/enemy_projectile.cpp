/*
 * Applies the optional outline at set-up and ends the projectile on a hit.
 */
#include "game/projectiles/enemy_projectile.h"

#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"

#include "engine/core/sprite_2d.h"

namespace game {

void EnemyProjectile::_ready() {
	// Read once, so a later change of the setting does not reach projectiles already made.
	if (Services::get().settings().projectile_highlighting) {
		if (engine::Sprite2D* sprite = get_sprite()) {
			sprite->set_material(Utils::get().projectile_outline_shadermat);
		}
	}
}

void EnemyProjectile::_on_hit(engine::Node* thing_hit, int damage_dealt) {
	// Marked as ending before the base class handles the hit.
	set_to_be_destroyed();
	Projectile::_on_hit(thing_hit, damage_dealt);
}

} // namespace game
