#include "game/ui/hud/wave_timer.h"

#include "game/ui/hud/tick_timer.h"

#include "engine/core/scene_tree.h"

namespace game {

int WaveTimer::get_elapsed_whole_seconds() const { return static_cast<int>(get_wait_time() - get_time_left()); }

void WaveTimer::_ready() {
	_tick_timer = get_node<TickTimer>("TickTimer");
	if (!_tick_timer) {
		return;
	}
	_tick_timer->tick_started.connect(this, &WaveTimer::_on_TickTimer_tick_started);
	timeout.connect(this, &WaveTimer::_on_timeout);
	// The clock itself counts down by frames; the ticking follows it at the fixed rate.
	get_tree()->physics_frame.connect(this, &WaveTimer::_on_physics_frame);
}

void WaveTimer::_on_physics_frame() {
	if (_tick_timer && !is_stopped()) {
		_tick_timer->follow_wave_clock(get_time_left());
	}
}

void WaveTimer::_on_timeout() {
	if (_tick_timer) {
		_tick_timer->on_wave_clock_timeout();
	}
}

void WaveTimer::stop_with_ticks() {
	stop();
	_on_timeout();
}

} // namespace game
