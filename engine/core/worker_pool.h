#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine {

// A fixed set of threads that run one loop at a time over a range of
// indexes, split into chunks. The calling thread takes chunks too, and the
// call returns when every chunk is done.
//
// Jobs must only read what nothing writes during the loop and write to
// their own slots: the scene tree, signals, the message queue and the block
// pool belong to the main thread. Chunk boundaries depend on the number of
// threads, so a job's result must not depend on how the range is split.
// A loop started from inside a job runs on its caller's thread alone.
class WorkerPool {
public:
	// `threads` counts the calling thread; 1 runs every loop in the caller.
	explicit WorkerPool(int threads);
	~WorkerPool();
	WorkerPool(const WorkerPool&) = delete;
	WorkerPool& operator=(const WorkerPool&) = delete;

	// The pool the engine's systems share; its threads start with the first
	// loop that needs them.
	static WorkerPool& shared();
	// Replaces the shared pool by one of `threads` threads (0: the default).
	static void set_shared_thread_count(int threads);
	// The processor's threads, at most 8, unless ARENA_THREADS sets it.
	static int default_thread_count();

	int thread_count() const { return _thread_count; }
	// Which thread of the pool runs the caller: 0 for the thread that
	// started the loop (and any thread outside a pool), 1 to thread_count() - 1
	// for the workers. A job keeps scratch space per thread by this index.
	static int thread_index();

	// Calls `job(begin, end)` for chunks covering [0, count), each of at least
	// `grain` indexes (the last may be shorter). An exception thrown by a job
	// is thrown again here once every chunk has finished.
	template <class Job>
	void for_ranges(std::size_t count, std::size_t grain, Job&& job) {
		using Plain = std::remove_reference_t<Job>;
		_run(count, grain, [](void* context, std::size_t begin, std::size_t end) {
			(*static_cast<Plain*>(context))(begin, end);
		}, const_cast<void*>(static_cast<const void*>(&job)));
	}

private:
	using Call = void (*)(void* context, std::size_t begin, std::size_t end);

	void _run(std::size_t count, std::size_t grain, Call call, void* context);
	void _start_threads();
	void _work(int index, std::uint32_t seen);
	void _take_chunks(std::uint32_t generation);

	int _thread_count;
	std::vector<std::thread> _threads;

	// The loop being run: written by the caller before `_ticket` moves on
	// to it, read by a thread only once it holds one of its chunks (so the
	// caller, which waits for every chunk, cannot change them under it).
	Call _call = nullptr;
	void* _context = nullptr;
	std::size_t _count = 0;
	std::size_t _chunk = 0;
	std::size_t _chunks = 0;

	// The loop's number (high 32 bits), its chunks (16 bits) and the next
	// chunk to take (low 16 bits): a thread takes a chunk of the loop it
	// woke for only, so one still asleep or late never holds up the caller.
	static constexpr std::uint64_t CHUNK_BITS = 16;
	static constexpr std::uint64_t CHUNK_MASK = (std::uint64_t{1} << CHUNK_BITS) - 1;
	std::atomic<std::uint64_t> _ticket{0};
	std::atomic<std::size_t> _done{0};
	std::atomic<std::uint32_t> _generation{0}; // what sleeping threads wait on
	std::atomic<bool> _stopping{false};

	std::mutex _error_lock;
	std::exception_ptr _error;
};

} // namespace engine
