/*
 * Checks that blocks taken from the pool never overlap while sizes are mixed and freed blocks
 * return, and that standard containers work on top of it. The first test writes a byte pattern
 * into each live block and reads all of them back; the second erases and reinserts map entries and
 * grows a vector.
 */
#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Blocks of every size are whole and apart: filling each one to its size
// leaves every other intact, also once freed blocks are handed out again.
TEST(BlockPool, BlocksOfMixedSizesKeepTheirContentsThroughReuse) {
	// Several sizes sit at or right beside 16 and 8192, where a rounding slip of one byte would
	// let a block run into its neighbour.
	const std::size_t sizes[] = {1, 15, 16, 17, 40, 200, 1000, 8192, 8193, 20000};
	std::vector<std::pair<unsigned char*, std::size_t>> live;
	auto fill = [&](std::size_t round) {
		for (std::size_t i = 0; i < live.size(); ++i) {
			// The byte comes from list index and round, so neighbours in the list differ: in round
			// 1, block 3 is filled with 4.
			std::memset(live[i].first, static_cast<int>((i + round) & 0xff), live[i].second);
		}
	};
	auto check = [&](std::size_t round) {
		for (std::size_t i = 0; i < live.size(); ++i) {
			for (std::size_t b = 0; b < live[i].second; ++b) {
				// A failed ASSERT leaves only this lambda, not the whole test. The streamed value
				// names the block size at fault.
				ASSERT_EQ(live[i].first[b], static_cast<unsigned char>((i + round) & 0xff)) << live[i].second;
			}
		}
	};
	for (std::size_t round = 0; round < 3; ++round) {
		for (std::size_t size : sizes) {
			live.emplace_back(static_cast<unsigned char*>(engine::BlockPool::take(size)), size);
		}
		fill(round);
		check(round);
		// Every other block goes back; the rest must stay as they were.
		std::vector<std::pair<unsigned char*, std::size_t>> kept;
		for (std::size_t i = 0; i < live.size(); ++i) {
			if (i % 2 == 0) {
				// The pool needs the size again when a block comes back, which is why each pointer
				// is stored with its size.
				engine::BlockPool::give(live[i].first, live[i].second);
			} else {
				kept.push_back(live[i]);
			}
		}
		// Kept blocks get new indices, old 3 becoming 1, and the expected byte depends on the
		// index, so fill must run before check.
		live = kept;
		fill(round + 1);
		check(round + 1);
	}
	// Eight blocks are still out after the rounds: 10 shrink to 5, 15 to 7, 17 to 8.
	for (auto& [block, size] : live) {
		engine::BlockPool::give(block, size);
	}
}

TEST(BlockPool, ContainersOverThePoolBehaveAsUsual) {
	std::map<int, std::string, std::less<>, engine::PoolAllocator<std::pair<const int, std::string>>> names;
	for (int i = 0; i < 500; ++i) {
		names.emplace(i, "name number " + std::to_string(i));
	}
	for (int i = 0; i < 500; i += 2) {
		names.erase(i);
	}
	// The erased entries lay between live ones, so new nodes can land in freed slots beside
	// entries that must keep their text.
	for (int i = 0; i < 500; i += 2) {
		names.emplace(i, "again " + std::to_string(i));
	}
	ASSERT_EQ(names.size(), 500u);
	EXPECT_EQ(names.at(2), "again 2");
	EXPECT_EQ(names.at(3), "name number 3");
	std::vector<int, engine::PoolAllocator<int>> numbers;
	for (int i = 0; i < 5000; ++i) {
		numbers.push_back(i);
	}
	EXPECT_EQ(numbers[4321], 4321);
}

} // namespace
