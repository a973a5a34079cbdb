#pragma once

#include "engine/core/signal.h"
#include "engine/core/timer.h"

namespace game {

class TickTimer;

// The wave clock of the wave scene, in seconds: its wait time is the wave's
// duration and its time left what remains of the wave. It owns the ticking
// of the last seconds, its child `TickTimer`: at every fixed-rate tick it
// hands that child its time left, and stops it when the clock runs out.
// `tick_started` is sent when the last seconds begin to tick.
class WaveTimer : public engine::Timer {
	ENGINE_NODE(WaveTimer, engine::Timer)
public:
	engine::Signal<> tick_started;

	// Whole seconds since the clock started (wait time - time left, cut).
	int get_elapsed_whole_seconds() const;
	TickTimer* get_tick_timer() const { return _tick_timer; }
	// The clock and its ticking stop together (a lost or won run).
	void stop_with_ticks();

protected:
	void _ready();

private:
	void _on_physics_frame();
	void _on_timeout();
	void _on_TickTimer_tick_started() { tick_started.emit(); }

	TickTimer* _tick_timer = nullptr; // scene child, may be missing
};

} // namespace game
