/*
 * Passes a speed change of 150 on entering phase 1, after the base handling.
 */
#include "game/entities/units/enemies/invoker/invoker.h"

namespace game {

void Invoker::on_state_changed(int new_state) {
	Boss::on_state_changed(new_state);
	switch (new_state) {
	case 1:
		reset_speed_stat(150);
		break;
	default:
		break;
	}
}

} // namespace game
