/*
 * Lets `Boss` handle the phase change first, then resets speed; other phases leave it alone.
 */
#include "game/entities/units/enemies/gargoyle/gargoyle.h"

namespace game {

void Gargoyle::on_state_changed(int new_state) {
	Boss::on_state_changed(new_state);
	switch (new_state) {
	case 0:
		reset_speed_stat(-25);
		break;
	case 1:
		reset_speed_stat(-40);
		break;
	default:
		break;
	}
}

} // namespace game
