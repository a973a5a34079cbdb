/*
 * Counts frames and their time while the label is visible, and turns them into a rate once per
 * window.
 */
#include "game/ui/hud/fps_label.h"

#include <cmath>
#include <string>

namespace game {

void FPSLabel::_process(double delta) {
	if (!is_visible()) {
		return;
	}
	_elapsed += std::max(0.0, delta);
	++_frames;
	// While the rate is still 0 it is computed early, without closing the window, so the first
	// second shows a running average.
	if (_elapsed >= WINDOW_SECONDS || _fps == 0) {
		_fps = _elapsed > 0.0 ? static_cast<int>(std::lround(_frames / _elapsed)) : 0;
		if (_elapsed >= WINDOW_SECONDS) {
			_elapsed = 0.0;
			_frames = 0;
		}
	}
	set_text("FPS: " + std::to_string(_fps));
}

} // namespace game
