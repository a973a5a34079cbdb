#pragma once

#include <cstddef>
#include <new>

namespace engine {

// Memory for the small records made and freed by the hundred each tick
// (nodes, signal connections, name indexes): freed blocks are kept in lists
// by size, in steps of 16 bytes, and handed out again, so that the churn
// does not reach the general allocator. Blocks above 8 KiB go to the
// allocator directly. For the main thread only, like the scene tree. Under
// AddressSanitizer every block goes to the allocator, so memory read after
// it is freed is still caught.
class BlockPool {
public:
	static constexpr std::size_t STEP = 16;
	static constexpr std::size_t LARGEST = 8192;

	static void* take(std::size_t size);
	// `size` is the size the block was taken with.
	static void give(void* block, std::size_t size) noexcept;
};

// A standard allocator over the block pool, for containers and shared records.
template <class T>
struct PoolAllocator {
	using value_type = T;

	PoolAllocator() noexcept = default;
	template <class U>
	PoolAllocator(const PoolAllocator<U>&) noexcept {} // NOLINT: converting, as allocators are

	T* allocate(std::size_t count) {
		static_assert(alignof(T) <= alignof(std::max_align_t), "an over-aligned record is not pooled");
		return static_cast<T*>(BlockPool::take(count * sizeof(T)));
	}
	void deallocate(T* block, std::size_t count) noexcept { BlockPool::give(block, count * sizeof(T)); }

	template <class U>
	friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
		return true;
	}
};

} // namespace engine
