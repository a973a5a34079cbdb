#include "engine/core/random_number_generator.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace engine {

namespace {

// PCG's default multiplier and stream. Every generator uses the same stream;
// the seed alone picks the sequence.
constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;
constexpr uint64_t INCREMENT = 1442695040888963407ULL;

} // namespace

void RandomNumberGenerator::seed(uint64_t seed) {
	// The reference PCG32 seeding: step once, add the seed, step again.
	_seed = seed;
	_state = 0;
	randi();
	_state += seed;
	randi();
}

void RandomNumberGenerator::randomize() {
	std::random_device device;
	const uint64_t high = device();
	const uint64_t low = device();
	seed((high << 32) ^ low);
}

uint32_t RandomNumberGenerator::randi() {
	const uint64_t old = _state;
	_state = old * MULTIPLIER + INCREMENT;
	const auto xorshifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
	const auto rotation = static_cast<uint32_t>(old >> 59U);
	return (xorshifted >> rotation) | (xorshifted << ((32U - rotation) & 31U));
}

uint64_t RandomNumberGenerator::_next64() {
	const uint64_t high = randi();
	return (high << 32) | randi();
}

uint64_t RandomNumberGenerator::_below(uint64_t bound) {
	assert(bound != 0);
	// Rejection sampling: drop the lowest (2^bits mod bound) raw values so
	// every remainder is equally likely. Small bounds draw one 32-bit number.
	if (bound <= std::numeric_limits<uint32_t>::max()) {
		const auto bound32 = static_cast<uint32_t>(bound);
		const uint32_t threshold = (0U - bound32) % bound32;
		for (;;) {
			const uint32_t r = randi();
			if (r >= threshold) {
				return r % bound32;
			}
		}
	}
	const uint64_t threshold = (0ULL - bound) % bound;
	for (;;) {
		const uint64_t r = _next64();
		if (r >= threshold) {
			return r % bound;
		}
	}
}

double RandomNumberGenerator::randf() {
	// 32 random bits over 2^32: never reaches 1.
	return static_cast<double>(randi()) * 0x1.0p-32;
}

double RandomNumberGenerator::randf_range(double a, double b) { return a + (b - a) * randf(); }

int64_t RandomNumberGenerator::randi_range(int64_t a, int64_t b) {
	if (a > b) {
		std::swap(a, b);
	}
	// Work in unsigned arithmetic: b - a may not fit in int64_t.
	const uint64_t span = static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
	const uint64_t offset = span == std::numeric_limits<uint64_t>::max() ? _next64() : _below(span + 1);
	return static_cast<int64_t>(static_cast<uint64_t>(a) + offset);
}

double RandomNumberGenerator::randfn(double mean, double deviation) {
	// Box-Muller; 1 - randf() lies in (0, 1], so the logarithm is finite.
	const double radius = std::sqrt(-2.0 * std::log(1.0 - randf()));
	const double angle = 2.0 * std::numbers::pi * randf();
	return mean + deviation * radius * std::cos(angle);
}

int64_t RandomNumberGenerator::pick_index(std::size_t size) {
	if (size == 0) {
		return -1;
	}
	return static_cast<int64_t>(_below(size));
}

RandomNumberGenerator& global_rng() {
	static RandomNumberGenerator rng;
	return rng;
}

} // namespace engine
