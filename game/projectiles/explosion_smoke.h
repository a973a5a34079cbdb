#pragma once

#include "engine/core/node_2d.h"

namespace game {

// The smoke puff of an explosion: `amount` particles emitted in one burst
// each time `emit_once` is called. Nothing is drawn yet; the burst is kept
// as state for the drawing and for tests.
class ExplosionSmoke : public engine::Node2D {
	ENGINE_NODE(ExplosionSmoke, engine::Node2D)
public:
	int amount = 40;

	void emit_once() { ++_bursts; }
	int get_bursts() const { return _bursts; }

private:
	int _bursts = 0;
};

} // namespace game
