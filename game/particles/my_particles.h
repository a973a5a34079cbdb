#pragma once

#include "engine/core/particles_2d.h"
#include "engine/core/signal.h"

namespace engine {
class Timer;
}

namespace game {

// A burst of particles that removes itself: its child `DestroyTimer` (made
// at set-up, a little longer than a particle's life, when the scene has
// none) frees it and sends `destroyed`. Played by the EffectsManager.
// Seeded from the cosmetic generator when it enters the scene, so a burst
// never moves a gameplay roll.
class MyParticles : public engine::Particles2D {
	ENGINE_NODE(MyParticles, engine::Particles2D)
public:
	engine::Signal<> destroyed;

	engine::Timer* get_destroy_timer() const { return _destroy_timer; }

protected:
	void _enter_tree();
	void _ready();

private:
	void _on_DestroyTimer_timeout();
	engine::Timer* _destroy_timer = nullptr;
};

} // namespace game
