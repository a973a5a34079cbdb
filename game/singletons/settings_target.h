#pragma once

#include <string_view>

namespace game {

// What applying the settings asks of the running program: its audio buses,
// window, frame pacing and smallest text font. The app implements it over
// its audio server and window; tests record the calls.
class SettingsTarget {
public:
	virtual ~SettingsTarget() = default;

	// "Master", "Sound" or "Music"; at or below -80 dB the bus is silent.
	virtual void set_bus_volume_db(std::string_view bus, double volume_db) = 0;
	virtual void set_fullscreen(bool fullscreen) = 0;
	// Frames per second at most; 0 removes the cap.
	virtual void set_max_fps(int frames_per_second) = 0;
	// The smallest text font, in pixels. The interface toolkit takes it; nothing by default.
	virtual void set_smallest_font_size(int pixels) { (void)pixels; }
};

} // namespace game
