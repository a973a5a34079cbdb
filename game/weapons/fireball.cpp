/*
 * Swaps the sprite through Weapon, then flips the flames' emission.
 */
#include "game/weapons/fireball.h"

#include "game/entities/units/unit/burning_particles.h"

namespace game {

void Fireball::update_sprite(const engine::TextureRef& texture) {
	Weapon::update_sprite(texture);
	if (auto* particles = get_node<BurningParticles>("BurningParticles")) {
		// The new state depends on the current one and not on `texture`, so two swaps restore the
		// first state.
		if (particles->is_emitting()) {
			particles->stop_emitting();
		} else {
			particles->start_emitting();
		}
	}
}

} // namespace game
