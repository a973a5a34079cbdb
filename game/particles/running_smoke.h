#pragma once

#include "engine/core/particles_2d.h"

namespace game {

// The dust at a running player's feet, in the run's background outline
// colour when `take_background_color`. The player switches it with `emit`
// and `stop`.
class RunningSmoke : public engine::Particles2D {
	ENGINE_NODE(RunningSmoke, engine::Particles2D)
public:
	bool take_background_color = true;

	void emit() { set_emitting(true); }
	void stop() { set_emitting(false); }

protected:
	void _enter_tree();
	void _ready();
};

} // namespace game
