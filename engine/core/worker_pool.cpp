#include "engine/core/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

// Set while a thread runs a job, so a loop started inside one runs in place.
thread_local bool in_job = false;
// The pool's number of the thread (0: the caller's thread, or none of a pool's).
thread_local int worker_index = 0;

// Workers wait this long for the next loop before they sleep: the loops of
// one step come a few microseconds apart, and waking a sleeping thread costs
// more than that. Kept short, as a spinning thread takes a core (or half of
// one) from the thread that does the serial work in between.
constexpr auto SPIN_TIME = std::chrono::microseconds(30);

// More chunks than threads, so a thread that finishes early takes another.
constexpr std::size_t CHUNKS_PER_THREAD = 4;

void relax() {
#if defined(__x86_64__) || defined(__i386__)
	_mm_pause();
#else
	std::this_thread::yield();
#endif
}

std::unique_ptr<WorkerPool>& shared_pool() {
	static std::unique_ptr<WorkerPool> pool;
	return pool;
}

} // namespace

WorkerPool::WorkerPool(int threads) : _thread_count(std::max(1, threads)) {}

WorkerPool::~WorkerPool() {
	_stopping.store(true, std::memory_order_release);
	_generation.fetch_add(1, std::memory_order_acq_rel);
	_generation.notify_all();
	for (std::thread& thread : _threads) {
		thread.join();
	}
}

WorkerPool& WorkerPool::shared() {
	auto& pool = shared_pool();
	if (!pool) {
		pool = std::make_unique<WorkerPool>(default_thread_count());
	}
	return *pool;
}

void WorkerPool::set_shared_thread_count(int threads) {
	shared_pool() = std::make_unique<WorkerPool>(threads > 0 ? threads : default_thread_count());
}

int WorkerPool::default_thread_count() {
	// ARENA_THREADS=N overrides, to compare thread counts or to leave the
	// processor to other work.
	if (const char* wanted = std::getenv("ARENA_THREADS")) {
		const int threads = std::atoi(wanted);
		if (threads > 0) {
			return std::min(threads, 64);
		}
	}
	const unsigned processors = std::thread::hardware_concurrency();
	return static_cast<int>(std::clamp(processors, 1u, 8u));
}

void WorkerPool::_start_threads() {
	_threads.reserve(static_cast<std::size_t>(_thread_count - 1));
	const std::uint32_t seen = _generation.load(std::memory_order_acquire);
	for (int i = 1; i < _thread_count; ++i) {
		_threads.emplace_back([this, i, seen] { _work(i, seen); });
	}
}

void WorkerPool::_run(std::size_t count, std::size_t grain, Call call, void* context) {
	if (count == 0) {
		return;
	}
	grain = std::max<std::size_t>(grain, 1);
	const std::size_t most_chunks = static_cast<std::size_t>(_thread_count) * CHUNKS_PER_THREAD;
	const std::size_t chunks = std::min((count + grain - 1) / grain, most_chunks);
	if (_thread_count == 1 || chunks <= 1 || in_job) {
		call(context, 0, count);
		return;
	}
	if (_threads.empty()) {
		_start_threads();
	}
	_call = call;
	_context = context;
	_count = count;
	_chunks = chunks;
	_chunk = (count + chunks - 1) / chunks;
	_done.store(0, std::memory_order_relaxed);
	const std::uint32_t generation = _generation.load(std::memory_order_relaxed) + 1;
	_ticket.store((std::uint64_t{generation} << 32) | (std::uint64_t{chunks} << CHUNK_BITS),
			std::memory_order_release);
	_generation.store(generation, std::memory_order_release);
	_generation.notify_all();

	_take_chunks(generation);
	// Only the chunks are waited for: a worker that wakes after they are
	// all taken finds the ticket spent and goes back to waiting.
	while (_done.load(std::memory_order_acquire) < _chunks) {
		relax();
	}
	_call = nullptr;
	_context = nullptr;
	std::exception_ptr error;
	{
		std::lock_guard lock(_error_lock);
		std::swap(error, _error);
	}
	if (error) {
		std::rethrow_exception(error);
	}
}

void WorkerPool::_take_chunks(std::uint32_t generation) {
	in_job = true;
	std::uint64_t ticket = _ticket.load(std::memory_order_acquire);
	for (;;) {
		const std::uint64_t chunk = ticket & CHUNK_MASK;
		if (static_cast<std::uint32_t>(ticket >> 32) != generation || chunk >= ((ticket >> CHUNK_BITS) & CHUNK_MASK)) {
			break; // another loop's ticket, or every chunk taken
		}
		if (!_ticket.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
			continue; // `ticket` holds what is there now
		}
		const std::size_t begin = static_cast<std::size_t>(chunk) * _chunk;
		const std::size_t end = std::min(_count, begin + _chunk);
		if (begin < end) {
			try {
				_call(_context, begin, end);
			} catch (...) {
				std::lock_guard lock(_error_lock);
				if (!_error) {
					_error = std::current_exception();
				}
			}
		}
		_done.fetch_add(1, std::memory_order_acq_rel);
		ticket = _ticket.load(std::memory_order_acquire);
	}
	in_job = false;
}

int WorkerPool::thread_index() { return worker_index; }

void WorkerPool::_work(int index, std::uint32_t seen) {
	worker_index = index;
	for (;;) {
		// Spin a little for the next loop, then sleep until it comes.
		const auto spin_until = std::chrono::steady_clock::now() + SPIN_TIME;
		std::uint32_t generation = _generation.load(std::memory_order_acquire);
		while (generation == seen && std::chrono::steady_clock::now() < spin_until) {
			for (int i = 0; i < 64 && generation == seen; ++i) {
				relax();
				generation = _generation.load(std::memory_order_acquire);
			}
		}
		while (generation == seen) {
			_generation.wait(seen, std::memory_order_acquire);
			generation = _generation.load(std::memory_order_acquire);
		}
		seen = generation;
		if (_stopping.load(std::memory_order_acquire)) {
			return;
		}
		_take_chunks(generation);
	}
}

} // namespace engine
