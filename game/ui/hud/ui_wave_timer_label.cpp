/*
 * Shows a countdown read from a timer each frame and recolours the label once at half time, if
 * _ready found a player whose effects ask for it.
 */
#include "game/ui/hud/ui_wave_timer_label.h"

#include "game/singletons/run_data.h"

#include "engine/core/timer.h"

#include <cmath>
#include <string>

namespace game {

std::string UIWaveTimerLabel::seconds_text(double time_left) {
	// With 4.2 seconds left this gives "5"; "0" appears only when no time is left, and a negative
	// time counts as 0.
	return std::to_string(static_cast<long long>(std::ceil(std::max(0.0, time_left))));
}

void UIWaveTimerLabel::_ready() {
	RunData& run = RunData::get();
	for (int i = 0; i < run.get_player_count(); ++i) {
		const engine::VariantMap& effects = run.get_player_effects(i);
		const engine::Variant* entries = effects.find("convert_stats_half_wave");
		if (entries && entries->is_list() && !entries->as_list().empty()) {
			change_color_on_half_wave = true;
		}
	}
}

void UIWaveTimerLabel::_process(double delta) {
	(void)delta;
	engine::Timer* timer = wave_timer.get();
	if (!timer || is_run_lost) {
		return;
	}
	const double left = timer->get_time_left();
	set_text(seconds_text(left));
	// With a wait time of 60 the colour turns at 30 seconds or less; the flag keeps it from being
	// applied again.
	if (change_color_on_half_wave && !color_changed && left <= timer->get_wait_time() / 2.0) {
		color_changed = true;
		set_modulate(HALF_WAVE_COLOR);
	}
}

} // namespace game
