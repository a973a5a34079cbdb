/*
 * Loads the tick sounds when ready, starts ticking near the wave's end and plays a random sound at
 * each timeout.
 */
#include "game/ui/hud/tick_timer.h"

#include "game/singletons/sound_manager.h"
#include "game/singletons/utils.h"

#include "engine/core/audio_server.h"
#include "engine/core/scene_tree.h"

namespace game {

void TickTimer::_ready() {
	engine::AudioServer* audio = get_tree() ? get_tree()->get_server<engine::AudioServer>() : nullptr;
	for (const std::string& path : tick_sounds) {
		// Paths that do not load are left out; with no sounds, tick_started is still sent.
		if (auto sound = audio ? audio->load_sound(path) : nullptr) {
			_sounds.push_back(std::move(sound));
		}
	}
	timeout.connect(this, &TickTimer::_on_timeout);
}

void TickTimer::follow_wave_clock(double time_left) {
	// Without is_stopped, every report would restart the interval and hold back the tick.
	if (time_left < START_BELOW && time_left > END_ABOVE && is_stopped()) {
		start();
	}
}

void TickTimer::_on_timeout() {
	if (auto sound = Utils::get().get_rand_element(_sounds)) {
		SoundManager::get().play(*sound, 0.0, PITCH_RAND, true);
	}
	if (!_ticked) {
		_ticked = true;
		tick_started.emit();
	}
}

} // namespace game
