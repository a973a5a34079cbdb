/*
 * Registers the pivot's children as the boss's projectiles, speeds the pivot up on phase 0 and
 * frees it on death.
 */
#include "game/entities/units/enemies/predator/predator.h"

#include "game/entities/units/enemies/pivot.h"
#include "game/projectiles/enemy_projectile_rotating.h"

namespace game {

void Predator::_ready() {
	auto* pivot = get_node<Pivot>("Pivot");
	_pivot = pivot;
	if (pivot == nullptr) {
		return;
	}
	for (int i = 0; i < pivot->get_child_count(); ++i) {
		register_additional_projectile(dynamic_cast<EnemyProjectileRotating*>(pivot->get_child(i)));
	}
}

void Predator::on_state_changed(int new_state) {
	Boss::on_state_changed(new_state);
	if (new_state == 0) {
		if (Pivot* pivot = _pivot.get(); pivot && !pivot->is_queued_for_deletion()) {
			// This multiplies the current speed, so each entry into phase 0 compounds: the default
			// 3.14 becomes 3.93.
			pivot->rotation_speed *= PHASE_0_ROTATION_FACTOR;
		}
	}
}

void Predator::die(const DieArgs& args) {
	// Repeated calls go to the base alone.
	if (dead) {
		Boss::die(args);
		return;
	}
	Boss::die(args);
	if (Pivot* pivot = _pivot.get()) {
		pivot->queue_free();
	}
}

} // namespace game
