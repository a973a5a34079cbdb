/*
 * Gives a projectile a second hitbox that slows the units it hits. Those hits bypass _on_hit, so
 * they use up no pierce or bounce.
 */
#include "game/projectiles/taser_projectile.h"

#include "game/entities/units/unit/unit.h"

namespace game {

void TaserProjectile::_ready() {
	_slow_hitbox = get_node<Hitbox>("SlowHitbox");
	if (Hitbox* hitbox = _slow_hitbox.get()) {
		hitbox->hit_something.connect(this, &TaserProjectile::_on_SlowHitbox_hit_something);
	}
}

void TaserProjectile::set_to_be_destroyed() {
	PlayerProjectile::set_to_be_destroyed();
	// The base call does not reach this hitbox. A pooled projectile keeps it on, as it does its
	// main one.
	if (Hitbox* hitbox = _slow_hitbox.get(); hitbox && to_be_destroyed && !to_be_recycled) {
		hitbox->active = false;
		hitbox->disable();
	}
}

void TaserProjectile::_on_SlowHitbox_hit_something(engine::Node* thing_hit, int) {
	if (auto* unit = dynamic_cast<Unit*>(thing_hit)) {
		unit->add_decaying_speed(slow);
	}
}

} // namespace game
