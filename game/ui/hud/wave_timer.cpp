#include "game/ui/hud/wave_timer.h"

namespace game {

int WaveTimer::get_elapsed_whole_seconds() const { return static_cast<int>(get_wait_time() - get_time_left()); }

} // namespace game
