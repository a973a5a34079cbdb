/*
 * Connects the scene's `DeathTimer` to `die()`, skipping a tree already dead; without that timer
 * nothing is connected.
 */
#include "game/entities/units/enemies/corrupted_tree/corrupted_tree.h"

#include "engine/core/timer.h"

namespace game {

void CorruptedTree::_ready() {
	if (auto* timer = get_node<engine::Timer>("DeathTimer")) {
		timer->timeout.connect(this, &CorruptedTree::_on_DeathTimer_timeout);
	}
}

void CorruptedTree::_on_DeathTimer_timeout() {
	if (!dead) {
		die();
	}
}

} // namespace game
