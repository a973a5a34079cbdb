#include "game/ui/hud/ui_progress_bar.h"

#include <algorithm>
#include <cmath>

namespace game {

UIProgressBar::UIProgressBar() {
	set_min(0.0);
	set_max(100.0);
	set_step(0.0);
}

void UIProgressBar::update_value(double current_val, double max_val) {
	const double new_value = max_val > 0.0 ? std::max(0.0, current_val / max_val * 100.0) : 0.0;
	const bool rising_or_equal = std::round(new_value * 100.0) >= std::round(get_value() * 100.0);
	_last_update_fell = _updated_once && !rising_or_equal;
	_updated_once = true;
	set_value(new_value);
}

} // namespace game
