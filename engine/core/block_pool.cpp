#include "engine/core/block_pool.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLED = false;
#else
constexpr bool POOLED = true;
#endif

// A freed block holds the next one of its list. Plain data, never freed: a
// record destroyed at exit still finds the lists.
struct FreeBlock {
	FreeBlock* next;
};
FreeBlock* free_blocks[BlockPool::LARGEST / BlockPool::STEP + 1] = {};

std::size_t size_class(std::size_t size) { return (size + BlockPool::STEP - 1) / BlockPool::STEP; }

// New blocks are cut one after another from large regions: the records a
// tick makes together (a scene's nodes, their connections) lie together,
// and the churn never reaches the general allocator, which would hand the
// pages back and fault them in again. A region asks for huge pages where
// the system gives them. Regions are kept for the life of the program, as
// the lists are.
constexpr std::size_t REGION = std::size_t{2} << 20;
unsigned char* region_next = nullptr;
unsigned char* region_end = nullptr;

unsigned char* new_region() {
#if defined(__linux__)
	// Twice the size, trimmed to a region on its own boundary, so that the
	// kernel can back it with huge pages.
	void* mapped = ::mmap(nullptr, 2 * REGION, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	if (mapped != MAP_FAILED) {
		auto* begin = static_cast<unsigned char*>(mapped);
		const auto address = reinterpret_cast<std::uintptr_t>(begin);
		auto* aligned = begin + ((REGION - address % REGION) % REGION);
		if (aligned > begin) {
			::munmap(begin, static_cast<std::size_t>(aligned - begin));
		}
		if (auto* tail = aligned + REGION; tail < begin + 2 * REGION) {
			::munmap(tail, static_cast<std::size_t>(begin + 2 * REGION - tail));
		}
#if defined(MADV_HUGEPAGE)
		::madvise(aligned, REGION, MADV_HUGEPAGE);
#endif
		return aligned;
	}
#endif
	return static_cast<unsigned char*>(::operator new(REGION));
}

void* cut(std::size_t bytes) {
	if (static_cast<std::size_t>(region_end - region_next) < bytes) {
		region_next = new_region();
		region_end = region_next + REGION;
	}
	void* block = region_next;
	region_next += bytes;
	return block;
}

} // namespace

void* BlockPool::take(std::size_t size) {
	if (!POOLED || size > LARGEST) {
		return ::operator new(size);
	}
	const std::size_t which = size_class(size);
	if (FreeBlock* block = free_blocks[which]) {
		free_blocks[which] = block->next;
		return block;
	}
	return cut(which == 0 ? STEP : which * STEP);
}

void BlockPool::give(void* block, std::size_t size) noexcept {
	if (block == nullptr) {
		return;
	}
	if (!POOLED || size > LARGEST) {
		::operator delete(block, size);
		return;
	}
	auto* freed = static_cast<FreeBlock*>(block);
	const std::size_t which = size_class(size);
	freed->next = free_blocks[which];
	free_blocks[which] = freed;
}

} // namespace engine
