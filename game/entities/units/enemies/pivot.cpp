/*
 * Picks a random turning direction at set-up, then rotates the node a little on each physics tick.
 */
#include "game/entities/units/enemies/pivot.h"

#include "game/entities/entity.h"
#include "game/singletons/run_data.h"
#include "game/singletons/utils.h"

namespace game {

void Pivot::_ready() {
	direction = Utils::get().rng().randi_range(0, 1) == 0 ? -1 : 1;
	set_rotation_degrees(start_rotation);
	if (auto* owner = dynamic_cast<Entity*>(get_parent())) {
		owner->died.connect(this, &Pivot::_on_Enemy_died);
	}
}

void Pivot::_physics_process(double delta) {
	const double factor = RunData::get().current_run_accessibility_settings.speed;
	// At a factor of 1, the default speed turns 3 degrees in a tick of 1/60 second.
	set_rotation(get_rotation() + direction * rotation_speed * factor * delta);
}

void Pivot::_on_Enemy_died(Entity*, const EntityDieArgs&) { queue_free(); }

} // namespace game
