#pragma once

#include "engine/core/math.h"
#include "engine/core/node_2d.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/signal.h"
#include "engine/core/texture_ref.h"

#include <cstdint>
#include <vector>

namespace engine {

// A colour at a point of a particle's life (0 born .. 1 gone).
struct ColorStop {
	double offset = 0.0;
	Color color;
};

// A particle emitter, simulated on the CPU once a frame. It keeps `amount`
// particles at most: while emitting, a cycle of `lifetime` seconds gives
// birth to `amount` of them (spread over the cycle, or all at its start
// with `explosiveness` 1); a one-shot emitter runs one cycle, stops emitting
// and sends `finished` once its last particle is gone.
//
// Every roll (direction, speed, size, life) comes from the emitter's own
// generator, never the global one, so what is on screen cannot move a
// gameplay roll. Seed it with `set_seed` for a repeatable look; by default it
// is seeded from the node's instance id.
//
// Particles live in world coordinates (they stay where they were born when
// the emitter moves) unless `local_coords`. The renderer draws them all as
// quads of `texture` (a small square without one), so one emitter is one
// batch. Only data and arithmetic here.
class Particles2D : public Node2D {
	ENGINE_NODE(Particles2D, Node2D)
public:
	struct Particle {
		Vector2 position; // world, or local with local_coords
		Vector2 velocity;
		double age = 0.0;
		double lifetime = 1.0;
		double scale = 1.0;
		bool alive = false;
	};

	Signal<> finished;

	bool emitting = true;
	int amount = 8;        // at least 1
	double lifetime = 1.0; // seconds, above 0
	bool one_shot = false;
	double explosiveness = 0.0;      // 0 births spread over the cycle .. 1 all at its start
	double lifetime_randomness = 0.0; // 0..1: a particle's life is lifetime × (1 − r × roll)
	bool local_coords = false;
	TextureRef texture;
	Vector2 direction{1.0, 0.0};
	double spread = 45.0; // degrees either side of the direction
	double initial_velocity_min = 0.0;
	double initial_velocity_max = 0.0;
	Vector2 gravity;
	double damping = 0.0; // speed lost per second, pixels
	double emission_radius = 0.0; // births within this circle around the emitter
	double scale_amount_min = 1.0;
	double scale_amount_max = 1.0;
	double scale_end = 1.0; // share of the birth size left at the end of a life
	Color color;            // every particle's tint, times the ramp
	std::vector<ColorStop> color_ramp; // by offset; empty: white all life

	void set_emitting(bool value);
	bool is_emitting() const { return emitting; }
	void set_amount(int value);
	int get_amount() const { return amount; }
	void set_lifetime(double value);
	void set_one_shot(bool value) { one_shot = value; }
	// Clears every particle and starts a new cycle, emitting.
	void restart();
	void set_seed(std::uint64_t seed) { _rng.seed(seed); }
	RandomNumberGenerator& rng() { return _rng; }

	// The ramp's colour at a point of life (stops between interpolated, held
	// past the ends); white with no stops.
	Color ramp_color(double life) const;
	// What a particle looks like now: tint times ramp, and its size factor.
	Color particle_color(const Particle& particle) const;
	double particle_scale(const Particle& particle) const;

	const std::vector<Particle>& particles() const { return _particles; }
	int alive_count() const { return _alive; }
	Particles2D();
	// Moves the simulation on; called every frame by the tree.
	void advance(double delta);

protected:
	void _process(double delta);

private:
	void _emit_one();
	Vector2 _origin() const;

	RandomNumberGenerator _rng;
	std::vector<Particle> _particles;
	int _alive = 0; // of _particles, kept as they are born and die
	double _cycle_time = 0.0;
	double _births_owed = 0.0; // births due and not yet made this cycle
	int _born_this_cycle = 0;
	bool _finished_sent = false;
};

} // namespace engine
