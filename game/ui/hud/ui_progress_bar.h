#pragma once

#include "engine/ui/range.h"

namespace game {

// A bar of 0 to 100 per cent: the players' life and experience bars and the
// health bar over a boss. `update_value` takes a current and a maximum and
// remembers whether the last change was a fall, which the flash of the bar
// reads.
class UIProgressBar : public engine::ProgressBar {
	ENGINE_NODE(UIProgressBar, engine::ProgressBar)
public:
	UIProgressBar();

	// Shows current / max as a percentage, never below 0 (the range caps it at
	// 100). A maximum of 0 or less shows an empty bar.
	void update_value(double current_val, double max_val);

	bool is_updated_once() const { return _updated_once; }
	// Whether the last update lowered the bar (never true for the first one).
	bool last_update_fell() const { return _last_update_fell; }

private:
	bool _updated_once = false;
	bool _last_update_fell = false;
};

} // namespace game
