#include "engine/core/block_pool.h"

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
	return ::operator new(which == 0 ? STEP : which * STEP);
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
