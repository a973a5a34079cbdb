/*
 * Looks up and initialises the extra attack at set-up, then fires it after the normal volley.
 */
#include "game/entities/units/enemies/mom/mom.h"

#include "game/entities/units/enemies/attack_behaviors/attack_behavior.h"

namespace game {

void Mom::_ready() {
	if (auto* extra = get_node<AttackBehavior>("SpawningShootingBehavior")) {
		extra->init(*this);
		_all_attack_behaviors.emplace_back(extra);
		_extra_behavior = extra;
	}
}

void Mom::shoot() {
	Boss::shoot();
	// The phase is read after the base volley.
	if (_current_state == 0) {
		if (AttackBehavior* extra = _extra_behavior.get()) {
			extra->shoot();
		}
	}
}

} // namespace game
