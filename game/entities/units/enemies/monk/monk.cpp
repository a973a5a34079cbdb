/*
 * Passes a different speed percentage on entering phases 0, 1 and 2, after the base handling.
 */
#include "game/entities/units/enemies/monk/monk.h"

namespace game {

void Monk::on_state_changed(int new_state) {
	Boss::on_state_changed(new_state);
	switch (new_state) {
	case 0:
		reset_speed_stat(-50);
		break;
	case 1:
		reset_speed_stat(25);
		break;
	case 2:
		reset_speed_stat(-50);
		break;
	default:
		break;
	}
}

} // namespace game
