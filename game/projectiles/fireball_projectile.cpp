/*
 * Starts the flame particles at set-up and stops them once the projectile is set to be freed; a
 * scene without that child simply shows none.
 */
#include "game/projectiles/fireball_projectile.h"

#include "game/entities/units/unit/burning_particles.h"

namespace game {

void FireballProjectile::_ready() {
	_particles = get_node<BurningParticles>("BurningParticles");
	if (BurningParticles* particles = _particles.get()) {
		particles->start_emitting();
	}
}

void FireballProjectile::set_to_be_queue_freed() {
	PlayerProjectile::set_to_be_queue_freed();
	if (BurningParticles* particles = _particles.get()) {
		particles->stop_emitting();
	}
}

} // namespace game
