/*
 * Checks the random number generator for two kinds of promise: that a seed fixes the sequence, and
 * that the values drawn keep to their ranges and spread as asked. The draw helper collects raw
 * numbers so that whole sequences can be compared. The statistical tests use fixed seeds, so their
 * outcome does not vary from run to run, and their tolerances are wide enough for the chosen
 * sample sizes. The last test covers the shared global generator, whose state carries over from
 * one call to the next.
 */
#include "engine/core/random_number_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::RandomNumberGenerator;

// Advances the caller's generator, so a second call continues where the first stopped.
std::vector<uint32_t> draw(RandomNumberGenerator& rng, int count) {
	std::vector<uint32_t> values;
	for (int i = 0; i < count; ++i) {
		values.push_back(rng.randi());
	}
	return values;
}

} // namespace

TEST(RandomNumberGenerator, SameSeedGivesSameSequence) {
	RandomNumberGenerator first(42);
	// Starts from another seed on purpose, to show that seed() leaves nothing of the earlier state
	// behind.
	RandomNumberGenerator second(7);
	second.seed(42);
	EXPECT_EQ(second.get_seed(), 42U);
	EXPECT_EQ(draw(first, 100), draw(second, 100));

	// Mixed calls stay in step too, and reseeding restarts the sequence.
	std::vector<double> mixed;
	// The first four entries of the list come from one generator and the last four from the other,
	// which is how the two halves are compared below.
	for (RandomNumberGenerator* rng : {&first, &second}) {
		rng->seed(99);
		mixed.push_back(rng->randf());
		mixed.push_back(static_cast<double>(rng->randi_range(-1000, 1000)));
		mixed.push_back(rng->randfn(3.0, 2.0));
		mixed.push_back(rng->randf_range(-5.0, 5.0));
	}
	EXPECT_EQ(std::vector<double>(mixed.begin(), mixed.begin() + 4), std::vector<double>(mixed.begin() + 4, mixed.end()));

	RandomNumberGenerator other(43);
	first.seed(42);
	EXPECT_NE(draw(first, 10), draw(other, 10));
}

TEST(RandomNumberGenerator, SequenceForASeedNeverChanges) {
	// Saved seeds and replays rely on these exact numbers (PCG32, default stream).
	RandomNumberGenerator rng(42);
	EXPECT_EQ(draw(rng, 4), (std::vector<uint32_t>{0xc2f57bd6, 0x6b07c4a9, 0x72b7b29b, 0x44215383}));
}

TEST(RandomNumberGenerator, RandomizeReportsAReplayableSeed) {
	RandomNumberGenerator rng;
	rng.randomize();
	// The seed has to be read before drawing and then set again, which restarts the sequence from
	// its first number.
	const uint64_t seed = rng.get_seed();
	const auto values = draw(rng, 8);
	rng.seed(seed);
	EXPECT_EQ(draw(rng, 8), values);
}

TEST(RandomNumberGenerator, RandiRangeIsInclusiveAndAcceptsReversedBounds) {
	struct Case {
		int64_t a;
		int64_t b;
		int64_t low;
		int64_t high;
	};
	const std::array cases = {
			Case{1, 5, 1, 5},
			Case{5, 1, 1, 5},
			Case{-3, 2, -3, 2},
			Case{2, -3, -3, 2},
			Case{7, 7, 7, 7},
			Case{-1, 0, -1, 0},
	};
	RandomNumberGenerator rng(1234);
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "randi_range(" << c.a << ", " << c.b << ")");
		std::set<int64_t> seen;
		for (int i = 0; i < 500; ++i) {
			const int64_t value = rng.randi_range(c.a, c.b);
			ASSERT_GE(value, c.low);
			ASSERT_LE(value, c.high);
			seen.insert(value);
		}
		// Both ends count, so -3 to 2 holds 2 - (-3) + 1 = 6 values. With 500 draws, missing one
		// of so few is practically impossible for an even spread.
		EXPECT_EQ(static_cast<int64_t>(seen.size()), c.high - c.low + 1) << "every value in the range must come up";
	}
}

TEST(RandomNumberGenerator, RandiRangeCoversRangesWiderThan32Bits) {
	RandomNumberGenerator rng(5);
	constexpr int64_t LOW = -(int64_t{1} << 40);
	constexpr int64_t HIGH = int64_t{1} << 40;
	bool beyond_32_bits = false;
	for (int i = 0; i < 200; ++i) {
		const int64_t value = rng.randi_range(HIGH, LOW);
		ASSERT_GE(value, LOW);
		ASSERT_LE(value, HIGH);
		// Only about 1 in 128 values of this range lies within 2^33 of zero, so 200 draws that all
		// stay there would mean the upper bits are not used.
		beyond_32_bits |= value > int64_t{1} << 33 || value < -(int64_t{1} << 33);
	}
	EXPECT_TRUE(beyond_32_bits);

	// The full range must not overflow.
	constexpr auto MIN = std::numeric_limits<int64_t>::min();
	constexpr auto MAX = std::numeric_limits<int64_t>::max();
	// The range holds 2^64 values, one more than a 64-bit count can express. Seeing both a
	// negative and a non-negative result shows that it did not collapse to one side.
	std::set<bool> signs;
	for (int i = 0; i < 64; ++i) {
		signs.insert(rng.randi_range(MIN, MAX) < 0);
	}
	EXPECT_EQ(signs.size(), 2U);
}

TEST(RandomNumberGenerator, RandfIsInHalfOpenUnitIntervalAndUniform) {
	RandomNumberGenerator rng(3);
	constexpr int COUNT = 20000;
	std::array<int, 10> buckets{};
	for (int i = 0; i < COUNT; ++i) {
		const double value = rng.randf();
		ASSERT_GE(value, 0.0);
		ASSERT_LT(value, 1.0);
		// The check for values below 1.0 must come first, since 1.0 would give index 10, past the
		// end of the array. A value of 0.73 lands in bucket 7.
		++buckets[static_cast<std::size_t>(value * 10)];
	}
	for (int count : buckets) {
		// Each bucket should hold about 2000 of the 20000 draws, give or take 400.
		EXPECT_NEAR(count, COUNT / 10, COUNT / 50);
	}

	// The bounds are reversed here, and unlike randf the upper end is accepted as a result.
	for (int i = 0; i < 1000; ++i) {
		const double value = rng.randf_range(4.0, -2.0);
		ASSERT_GE(value, -2.0);
		ASSERT_LE(value, 4.0);
	}
}

TEST(RandomNumberGenerator, RandfnHasTheRequestedMeanAndDeviation) {
	RandomNumberGenerator rng(11);
	constexpr int COUNT = 20000;
	double sum = 0.0;
	double squares = 0.0;
	for (int i = 0; i < COUNT; ++i) {
		const double value = rng.randfn(10.0, 3.0);
		ASSERT_TRUE(std::isfinite(value));
		sum += value;
		squares += value * value;
	}
	const double mean = sum / COUNT;
	// The variance is the mean of the squares less the square of the mean: for the requested
	// values about 109 - 100 = 9, whose root is 3.
	const double deviation = std::sqrt(squares / COUNT - mean * mean);
	EXPECT_NEAR(mean, 10.0, 0.1);
	EXPECT_NEAR(deviation, 3.0, 0.1);
	// A deviation of zero must give back the mean exactly, with no rounding.
	EXPECT_EQ(rng.randfn(2.5, 0.0), 2.5);
}

TEST(RandomNumberGenerator, ShuffleIsAPermutationAndDeterministicPerSeed) {
	std::vector<int> original(50);
	std::iota(original.begin(), original.end(), 0);

	RandomNumberGenerator rng(8);
	std::vector<int> shuffled = original;
	rng.shuffle(shuffled);
	EXPECT_NE(shuffled, original);
	// Sorting must restore the original, which shows that no item was lost or doubled.
	std::vector<int> sorted = shuffled;
	std::sort(sorted.begin(), sorted.end());
	EXPECT_EQ(sorted, original);

	rng.seed(8);
	std::vector<int> again = original;
	rng.shuffle(again);
	EXPECT_EQ(again, shuffled);

	// An empty list has nothing to compare, so the call only has to return.
	std::vector<int> empty;
	rng.shuffle(empty);
	std::vector<int> single{4};
	rng.shuffle(single);
	EXPECT_EQ(single, std::vector<int>{4});
}

TEST(RandomNumberGenerator, ShuffleGivesEveryOrderAlike) {
	// An off-by-one in the swap index either misses orders or favours some.
	RandomNumberGenerator rng(21);
	std::map<std::vector<int>, int> counts;
	constexpr int ROUNDS = 6000;
	for (int i = 0; i < ROUNDS; ++i) {
		std::vector<int> items{0, 1, 2};
		rng.shuffle(items);
		++counts[items];
	}
	// Three items have 3! = 6 orders. Only orders that came up have an entry, so a missing one
	// shows as a smaller map; each should appear about 1000 times, within 200.
	ASSERT_EQ(counts.size(), 6U);
	for (const auto& [order, count] : counts) {
		EXPECT_NEAR(count, ROUNDS / 6, ROUNDS / 30);
	}
}

TEST(RandomNumberGenerator, PickAndPickIndex) {
	RandomNumberGenerator rng(2);
	const std::vector<std::string> one{"only"};
	EXPECT_EQ(rng.pick(one), "only");
	// Comparing addresses shows that pick returns a reference into the container and not a copy.
	EXPECT_EQ(&rng.pick(one), &one[0]);

	// Nothing to pick from is reported as -1, which callers must check before using the result as
	// an index.
	EXPECT_EQ(rng.pick_index(0), -1);
	std::set<int64_t> seen;
	for (int i = 0; i < 200; ++i) {
		const int64_t index = rng.pick_index(4);
		ASSERT_GE(index, 0);
		ASSERT_LT(index, 4);
		seen.insert(index);
	}
	EXPECT_EQ(seen.size(), 4U);
}

TEST(GlobalRng, IsOneGeneratorThatTestsCanSeed) {
	// Draws from separate calls continue one sequence, which a seed restarts.
	engine::global_rng().seed(77);
	auto values = draw(engine::global_rng(), 2);
	const auto rest = draw(engine::global_rng(), 3);
	values.insert(values.end(), rest.begin(), rest.end());
	RandomNumberGenerator local(77);
	EXPECT_EQ(draw(local, 5), values);
}
