#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/label.h"

namespace engine {
class Timer;
} // namespace engine

namespace game {

// The seconds left of the wave, rounded up, refreshed every frame while the
// clock exists and the run is not lost (the number then stays where it was).
// When some player's "convert_stats_half_wave" holds an entry, the label
// turns HALF_WAVE_COLOR once, the first time half of the clock is gone.
class UIWaveTimerLabel : public engine::Label {
	ENGINE_NODE(UIWaveTimerLabel, engine::Label)
public:
	static inline const engine::Color HALF_WAVE_COLOR = engine::Color::from_html("#00bfff"); // deep sky blue

	engine::NodeRef<engine::Timer> wave_timer;
	bool is_run_lost = false;
	bool change_color_on_half_wave = false; // read from the players' effects at set-up
	bool color_changed = false;

	// What the label shows for this many seconds left.
	static std::string seconds_text(double time_left);

protected:
	void _ready();
	void _process(double delta);
};

} // namespace game
