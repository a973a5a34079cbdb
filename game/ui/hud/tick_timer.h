#pragma once

#include "engine/core/signal.h"
#include "engine/core/timer.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sound;
} // namespace engine

namespace game {

// The ticking of a wave's last seconds, a child of the wave clock. The clock
// reports its time left at the fixed rate; below START_BELOW seconds (and
// above END_ABOVE, so the short clock after the final boss never ticks) a
// stopped tick timer starts and repeats every `wait_time` seconds. Each tick
// plays one of `tick_sounds` at 0 dB, pitch 1 ± PITCH_RAND, even when the
// sound pool is busy; the first tick sends `tick_started`.
class TickTimer : public engine::Timer {
	ENGINE_NODE(TickTimer, engine::Timer)
public:
	static constexpr double START_BELOW = 6.0;
	static constexpr double END_ABOVE = 0.1;
	static constexpr double PITCH_RAND = 0.1;

	engine::Signal<> tick_started;        // the first tick only
	std::vector<std::string> tick_sounds; // content paths

	// Fixed-rate: the wave clock's time left.
	void follow_wave_clock(double time_left);
	// The wave clock ran out.
	void on_wave_clock_timeout() { stop(); }
	bool has_ticked() const { return _ticked; }

protected:
	void _ready();

private:
	void _on_timeout();
	std::vector<std::shared_ptr<engine::Sound>> _sounds;
	bool _ticked = false;
};

} // namespace game
