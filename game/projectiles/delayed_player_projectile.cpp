/*
 * Switches the hitbox off at set-up and counts a random delay down in physics steps before
 * switching it on once.
 */
#include "game/projectiles/delayed_player_projectile.h"

#include "game/singletons/utils.h"

#include "engine/core/random_number_generator.h"

namespace game {

DelayedPlayerProjectile::DelayedPlayerProjectile()
	: _delay_ticks_left(engine::global_rng().randf_range(0.0, MAX_DELAY_TICKS)) {}

void DelayedPlayerProjectile::_ready() { disable_hitbox(); }

void DelayedPlayerProjectile::_physics_process(double delta) {
	if (!_hitbox_pending) {
		return;
	}
	// Tested before counting: with 1.5 left and 1 taken per step, two steps reach -0.5 and the
	// third enables the hitbox.
	if (_delay_ticks_left <= 0.0) {
		_hitbox_pending = false;
		// A projectile that ended during the delay must not start hitting again.
		if (!to_be_destroyed) {
			enable_hitbox();
		}
		return;
	}
	_delay_ticks_left -= Utils::get().physics_one(delta);
}

} // namespace game
