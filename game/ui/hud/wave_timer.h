#pragma once

#include "engine/core/signal.h"
#include "engine/core/timer.h"

namespace game {

// The wave clock of the wave scene, in seconds: its wait time is the wave's
// duration and its time left what remains of the wave. `tick_started` is sent
// when the last seconds of the wave begin to tick.
class WaveTimer : public engine::Timer {
	ENGINE_NODE(WaveTimer, engine::Timer)
public:
	engine::Signal<> tick_started;

	// Whole seconds since the clock started (wait time - time left, cut).
	int get_elapsed_whole_seconds() const;
};

} // namespace game
