#pragma once

#include "engine/ui/control.h"

#include <string>

namespace game {

// The screen a run ends on, solo or co-op: whether the run was won and at
// which wave. In a run that plays by itself with the debug flag
// `quit_at_run_end`, it ends the program AUTO_QUIT_DELAY seconds after it
// is shown, with exit code 0. Child: the label `%Title` (unique in the scene).
class EndRunScreen : public engine::Control {
	ENGINE_NODE(EndRunScreen, engine::Control)
public:
	static constexpr double AUTO_QUIT_DELAY = 1.0;

	bool is_coop = false; // scene setting

	// "Run won - wave N" or "Run lost - wave N" in the player's language.
	static std::string title_text(bool run_won, int wave);

protected:
	void _ready();
	void _process(double delta);

private:
	double _shown_for = 0.0;
	bool _quit = false;
};

} // namespace game
