/*
 * Simulates a pool of particles. Each advance first ages and moves the living ones, then emits
 * births spread over a window of the cycle, and last checks whether a one-shot run is over. Dead
 * particles stay in the pool as slots for _emit_one to reuse, so _alive has to follow each birth,
 * death and truncation.
 */
#include "engine/core/particles_2d.h"

#include <algorithm>
#include <cmath>

namespace engine {

Particles2D::Particles2D() {
	// Distinct emitters look distinct without a seed of their own.
	_rng.seed(RandomNumberGenerator::DEFAULT_SEED ^ (get_instance_id() * 0x9e3779b97f4a7c15ULL));
}

void Particles2D::set_emitting(bool value) {
	if (value && !emitting) {
		_cycle_time = 0.0;
		_births_owed = 0.0;
		_born_this_cycle = 0;
		_finished_sent = false;
	}
	emitting = value;
}

void Particles2D::set_amount(int value) {
	amount = std::max(1, value);
	// Cutting the tail may drop living particles, hence the recount; a larger amount is filled
	// later by _emit_one.
	if (static_cast<int>(_particles.size()) > amount) {
		_particles.resize(static_cast<std::size_t>(amount));
		_alive = static_cast<int>(
				std::count_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.alive; }));
	}
}

void Particles2D::set_lifetime(double value) { lifetime = value > 0.0 ? value : 0.001; }

void Particles2D::restart() {
	_particles.clear();
	_alive = 0;
	// Cleared first because set_emitting resets the cycle only on a change from off to on.
	emitting = false;
	set_emitting(true);
}

Color Particles2D::ramp_color(double life) const {
	if (color_ramp.empty()) {
		return Color();
	}
	if (life <= color_ramp.front().offset) {
		return color_ramp.front().color;
	}
	for (std::size_t i = 1; i < color_ramp.size(); ++i) {
		const ColorStop& a = color_ramp[i - 1];
		const ColorStop& b = color_ramp[i];
		// Stops must be in ascending order of offset. With stops at 0.2 and 0.6, a life of 0.3
		// blends a quarter of the way.
		if (life <= b.offset) {
			double span = b.offset - a.offset;
			return span > 0.0 ? a.color.lerp(b.color, (life - a.offset) / span) : b.color;
		}
	}
	return color_ramp.back().color;
}

Color Particles2D::particle_color(const Particle& particle) const {
	double life = particle.lifetime > 0.0 ? particle.age / particle.lifetime : 1.0;
	return color * ramp_color(life);
}

double Particles2D::particle_scale(const Particle& particle) const {
	double life = particle.lifetime > 0.0 ? std::clamp(particle.age / particle.lifetime, 0.0, 1.0) : 1.0;
	return particle.scale * lerp(1.0, scale_end, life);
}

Vector2 Particles2D::_origin() const { return local_coords ? Vector2() : get_global_position(); }

void Particles2D::_emit_one() {
	// Counted before looking for a slot, so a skipped birth still uses up the cycle's amount;
	// otherwise the zero-window loop in advance would never end with a full pool.
	++_born_this_cycle;
	Particle* slot = nullptr;
	for (Particle& particle : _particles) {
		if (!particle.alive) {
			slot = &particle;
			break;
		}
	}
	if (!slot) {
		if (static_cast<int>(_particles.size()) >= amount) {
			return; // every particle still alive: this birth is skipped
		}
		slot = &_particles.emplace_back();
	}
	Particle& p = *slot;
	p.alive = true;
	++_alive;
	p.age = 0.0;
	p.lifetime = std::max(0.001, lifetime * (1.0 - std::clamp(lifetime_randomness, 0.0, 1.0) * _rng.randf()));
	// The square root evens out the density over the disc: a draw of 0.25 gives half the radius, a
	// circle holding a quarter of the area.
	double radius = emission_radius > 0.0 ? emission_radius * std::sqrt(_rng.randf()) : 0.0;
	Vector2 offset = radius > 0.0 ? Vector2::from_angle(_rng.randf() * TAU) * radius : Vector2();
	Vector2 aim = local_coords ? direction : get_global_transform().basis_xform(direction);
	if (aim == Vector2()) {
		aim = Vector2(1.0, 0.0);
	}
	double angle = aim.angle() + _rng.randf_range(-spread, spread) * PI / 180.0;
	double speed = _rng.randf_range(initial_velocity_min, initial_velocity_max);
	p.position = _origin() + offset;
	p.velocity = Vector2::from_angle(angle) * speed;
	p.scale = _rng.randf_range(scale_amount_min, scale_amount_max);
}

void Particles2D::_process(double delta) { advance(delta); }

void Particles2D::advance(double delta) {
	for (Particle& p : _particles) {
		if (!p.alive) {
			continue;
		}
		p.age += delta;
		if (p.age >= p.lifetime) {
			p.alive = false;
			--_alive;
			continue;
		}
		if (damping > 0.0) {
			double speed = p.velocity.length();
			double slowed = std::max(0.0, speed - damping * delta);
			p.velocity = speed > 0.0 ? p.velocity * (slowed / speed) : p.velocity;
		}
		p.velocity += gravity * delta;
		p.position += p.velocity * delta;
	}
	if (emitting) {
		double window = lifetime * (1.0 - std::clamp(explosiveness, 0.0, 1.0));
		if (window <= 0.0) {
			while (_born_this_cycle < amount) {
				_emit_one();
			}
		} else {
			// Fractions carry over between steps: amount 8, window 2 and delta 0.1 owe 0.4 a step,
			// so the first birth comes on the third.
			_births_owed += std::min(delta, lifetime) * amount / window;
			while (_births_owed >= 1.0 && _born_this_cycle < amount) {
				_births_owed -= 1.0;
				_emit_one();
			}
		}
		_cycle_time += delta;
		if (_cycle_time >= lifetime) {
			if (one_shot) {
				emitting = false;
			} else {
				// Keeps the overshoot: a cycle time of 2.3 with a lifetime of 2 starts the next
				// cycle at 0.3.
				_cycle_time = std::fmod(_cycle_time, lifetime);
				_born_this_cycle = 0;
			}
		}
	}
	if (!emitting && one_shot && !_finished_sent && _born_this_cycle > 0 && alive_count() == 0) {
		// Set before the signal, so a handler that calls restart() keeps its cleared flag and the
		// next run is announced too.
		_finished_sent = true;
		finished.emit();
	}
}

} // namespace engine
