#pragma once

#include "engine/ui/control.h"

namespace game {

// The panel a lost wave shows, instead of the end of the run, when the
// setting `retry_wave` is on and the wave is not the first. `confirm` plays
// the wave again from the state at its start (one more retry counted);
// `cancel` ends the run on the end-of-run screen. Each acts once, and only
// one of them. In a run that plays by itself (the debug flag
// `auto_play_between_waves`) the panel cancels AUTO_CHOICE_DELAY seconds
// after it is shown. Hidden until `show_panel`. Child: the label `%Title` (unique in the scene).
class RetryWavePanel : public engine::Control {
	ENGINE_NODE(RetryWavePanel, engine::Control)
public:
	static constexpr double AUTO_CHOICE_DELAY = 0.5;

	void show_panel();
	void confirm();
	void cancel();
	bool has_chosen() const { return _chosen; }

protected:
	void _ready();
	void _process(double delta);

private:
	double _shown_for = 0.0;
	bool _chosen = false;
};

} // namespace game
