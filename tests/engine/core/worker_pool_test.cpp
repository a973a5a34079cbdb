/*
 * Checks that a pool's parallel loop splits an index range into chunks which cover it exactly,
 * returns only when they are done, and can be used again, even after a job has thrown. Further
 * tests cover loops started inside a job, the per-thread index that jobs use for scratch space,
 * and the thread count of the shared pool.
 */
#include "engine/core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

using engine::WorkerPool;

// Each index is visited once, whatever the thread count, count and grain.
TEST(WorkerPoolTest, EveryIndexIsVisitedExactlyOnce) {
	struct Case {
		int threads;
		std::size_t count;
		std::size_t grain;
	};
	// Among the edges: fewer indices than threads (3 on 8), no indices at all, and 1001 with a
	// grain of 500, which does not divide evenly.
	const Case cases[] = {
		{1, 1000, 16}, {4, 1000, 16}, {8, 1000, 1}, {8, 3, 1}, {3, 1, 1}, {8, 0, 4}, {2, 1001, 500}, {8, 100000, 64},
	};
	for (const Case& c : cases) {
		WorkerPool pool(c.threads);
		std::vector<int> visits(c.count, 0);
		for (int round = 0; round < 3; ++round) {
			pool.for_ranges(c.count, c.grain, [&](std::size_t begin, std::size_t end) {
				ASSERT_LE(begin, end);
				for (std::size_t i = begin; i < end; ++i) {
					// Plain ints are enough because ranges of one loop must not overlap. Three
					// rounds on one pool mean that each index ends at exactly 3.
					++visits[i];
				}
			});
		}
		for (std::size_t i = 0; i < c.count; ++i) {
			ASSERT_EQ(visits[i], 3) << "threads " << c.threads << " count " << c.count << " index " << i;
		}
	}
}

TEST(WorkerPoolTest, ManyLoopsInARowSeeTheirOwnData) {
	WorkerPool pool(8);
	std::vector<long> out(512);
	for (long round = 0; round < 2000; ++round) {
		pool.for_ranges(out.size(), 8, [&](std::size_t begin, std::size_t end) {
			for (std::size_t i = begin; i < end; ++i) {
				// The value carries the round, so a chunk still running from an earlier loop would
				// leave an older number behind.
				out[i] = round * 1000 + static_cast<long>(i);
			}
		});
		ASSERT_EQ(out.front(), round * 1000);
		ASSERT_EQ(out.back(), round * 1000 + 511);
	}
}

TEST(WorkerPoolTest, AJobsExceptionReachesTheCallerAfterEveryChunkEnds) {
	WorkerPool pool(4);
	std::atomic<int> chunks{0};
	EXPECT_THROW(pool.for_ranges(64, 1,
					 [&](std::size_t begin, std::size_t end) {
						 ++chunks;
						 // Index 5 lies in exactly one chunk, so one job throws, and the count
						 // below shows that the other 15 still ran.
						 if (begin <= 5 && 5 < end) {
							 throw std::runtime_error("chunk failed");
						 }
					 }),
		std::runtime_error);
	EXPECT_EQ(chunks.load(), 16); // 4 threads x 4 chunks each
	// The pool is still usable.
	std::atomic<int> sum{0};
	pool.for_ranges(10, 1, [&](std::size_t begin, std::size_t end) { sum += static_cast<int>(end - begin); });
	EXPECT_EQ(sum.load(), 10);
}

TEST(WorkerPoolTest, ALoopInsideAJobRunsInPlace) {
	WorkerPool pool(4);
	std::vector<int> inner_total(16, 0);
	pool.for_ranges(16, 1, [&](std::size_t begin, std::size_t end) {
		for (std::size_t i = begin; i < end; ++i) {
			// The total is a plain int, which works only because the inner loop stays on the
			// thread that called it. Waiting for workers that are themselves busy in the outer
			// loop could also block for ever. The sum is 16 x 10 = 160.
			pool.for_ranges(10, 1, [&](std::size_t b, std::size_t e) { inner_total[i] += static_cast<int>(e - b); });
		}
	});
	EXPECT_EQ(std::accumulate(inner_total.begin(), inner_total.end(), 0), 160);
}

// Jobs keep scratch space per thread by thread_index(): an index is below
// the thread count, and no two chunks running at once share one.
TEST(WorkerPoolTest, ChunksRunningAtOnceHaveTheirOwnThreadIndex) {
	EXPECT_EQ(WorkerPool::thread_index(), 0);
	for (int threads : {1, 2, 8}) {
		WorkerPool pool(threads);
		std::vector<std::atomic<int>> running(static_cast<std::size_t>(threads));
		std::atomic<int> shared{0}, outside{0}, busy{0};
		for (int round = 0; round < 200; ++round) {
			pool.for_ranges(64, 1, [&](std::size_t, std::size_t) {
				const int index = WorkerPool::thread_index();
				// Checked before the index is used, since a bad one would reach outside the
				// vector.
				if (index < 0 || index >= threads) {
					++outside;
					return;
				}
				// Anything but 0 before the add means that another chunk is inside with the same
				// index.
				if (running[static_cast<std::size_t>(index)].fetch_add(1) != 0) {
					++shared;
				}
				for (int spin = 0; spin < 200; ++spin) {
					busy.fetch_add(1, std::memory_order_relaxed); // a while inside, so chunks overlap
				}
				running[static_cast<std::size_t>(index)].fetch_sub(1);
			});
		}
		EXPECT_EQ(outside.load(), 0) << threads << " threads";
		EXPECT_EQ(shared.load(), 0) << threads << " threads";
		EXPECT_EQ(WorkerPool::thread_index(), 0) << "the caller keeps index 0 after the loop";
	}
}

TEST(WorkerPoolTest, TheSharedPoolTakesAThreadCountAndTheDefaultBack) {
	WorkerPool::set_shared_thread_count(3);
	EXPECT_EQ(WorkerPool::shared().thread_count(), 3);
	// Zero brings back the default count, which also keeps this test from affecting later users of
	// the shared pool.
	WorkerPool::set_shared_thread_count(0);
	EXPECT_EQ(WorkerPool::shared().thread_count(), WorkerPool::default_thread_count());
	EXPECT_GE(WorkerPool::default_thread_count(), 1);
	EXPECT_LE(WorkerPool::default_thread_count(), 8);
}

} // namespace
