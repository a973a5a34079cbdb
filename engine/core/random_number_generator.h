#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// A small seedable generator (PCG32: 64-bit state, 32-bit output). A run owns
// one and seeds it, so the same seed replays the same run headless. The
// sequence for a given seed is part of the contract: saved seeds and recorded
// replays depend on it, so the algorithm must not change silently.
// Plain value type: copying forks the sequence.
class RandomNumberGenerator {
public:
	static constexpr uint64_t DEFAULT_SEED = 0x853c49e6748fea9bULL;

	explicit RandomNumberGenerator(uint64_t seed = DEFAULT_SEED) { this->seed(seed); }

	// Restarts the sequence; the same seed always gives the same numbers.
	void seed(uint64_t seed);
	// Seeds from the OS entropy source. get_seed() then tells the seed, so a
	// run started this way can still be logged and replayed.
	void randomize();
	uint64_t get_seed() const { return _seed; }

	// Uniform over all 32-bit values.
	uint32_t randi();
	// Uniform in [0, 1).
	double randf();
	// Uniform between a and b; the bounds may come in either order. Rounding
	// may let a result land on the upper bound.
	double randf_range(double a, double b);
	// Uniform over the integers between a and b, both included; the bounds may
	// come in either order (randi_range(5, 1) gives 1..5). Unbiased.
	int64_t randi_range(int64_t a, int64_t b);
	// Normally distributed with the given mean and standard deviation.
	double randfn(double mean = 0.0, double deviation = 1.0);

	// A uniform index into a container of `size` elements, -1 when it is empty.
	int64_t pick_index(std::size_t size);

	// A uniform element; the vector must not be empty.
	template <class T>
	const T& pick(const std::vector<T>& items) {
		assert(!items.empty() && "RandomNumberGenerator::pick on an empty vector");
		return items[static_cast<std::size_t>(_below(items.size()))];
	}

	// Fisher-Yates with this generator: every order equally likely, and the
	// same seed gives the same order.
	template <class T>
	void shuffle(std::vector<T>& items) {
		for (std::size_t i = items.size(); i > 1; --i) {
			const auto j = static_cast<std::size_t>(_below(i));
			using std::swap;
			swap(items[i - 1], items[j]);
		}
	}

private:
	uint64_t _next64();
	// Uniform in [0, bound); bound must not be zero.
	uint64_t _below(uint64_t bound);

	uint64_t _seed = 0;
	uint64_t _state = 0;
};

// The generator for chance rolls (drops, crits, dodges) made by code that
// holds no run-owned generator. It is the one allowed global: those rolls
// must still be reproducible, so tests and replays pin them with
// `global_rng().seed(n)`. Anything that can take a generator should.
RandomNumberGenerator& global_rng();

} // namespace engine
