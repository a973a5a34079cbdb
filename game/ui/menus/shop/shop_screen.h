#pragma once

#include "engine/ui/control.h"

#include <string>

namespace game {

// The screen between two waves, solo or co-op: it names the wave to come,
// and `go` does what every player's Go does: saves the run, advances the
// wave counter and enters the wave scene. In a run that plays by itself
// (the debug flag `auto_play_between_waves`) it goes on AUTO_GO_DELAY
// seconds after it is shown. Child: the label `%Title` (unique in the scene).
class ShopScreen : public engine::Control {
	ENGINE_NODE(ShopScreen, engine::Control)
public:
	static constexpr double AUTO_GO_DELAY = 0.5;

	bool is_coop = false; // scene setting

	// Once; later calls do nothing.
	void go();
	bool has_gone() const { return _gone; }
	// "Next: wave N" in the player's language.
	static std::string title_text(int next_wave);

protected:
	void _ready();
	void _process(double delta);

private:
	double _shown_for = 0.0;
	bool _gone = false;
};

} // namespace game
