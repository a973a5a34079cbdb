/*
 * Passes each hit of the second hitbox on as a slow to the unit struck, and closes that hitbox
 * when the projectile ends.
 */
#include "game/projectiles/delayed_taser_projectile.h"

#include "game/entities/units/unit/unit.h"

namespace game {

void DelayedTaserProjectile::_ready() {
	_slow_hitbox = get_node<Hitbox>("SlowHitbox");
	if (Hitbox* hitbox = _slow_hitbox.get()) {
		hitbox->hit_something.connect(this, &DelayedTaserProjectile::_on_SlowHitbox_hit_something);
	}
}

void DelayedTaserProjectile::set_to_be_destroyed() {
	DelayedPlayerProjectile::set_to_be_destroyed();
	// The flags are read after the base call, which may change them. A projectile due for
	// recycling keeps its slow hitbox on.
	if (Hitbox* hitbox = _slow_hitbox.get(); hitbox && to_be_destroyed && !to_be_recycled) {
		hitbox->active = false;
		hitbox->disable();
	}
}

void DelayedTaserProjectile::_on_SlowHitbox_hit_something(engine::Node* thing_hit, int) {
	if (auto* unit = dynamic_cast<Unit*>(thing_hit)) {
		unit->add_decaying_speed(slow);
	}
}

} // namespace game
