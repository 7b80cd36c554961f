/*
 * Rounds each small request up to a multiple of the granule and serves it from the free list for
 * that size, or else carves it from the newest page. release() picks the list by the size it is
 * given, so that must match the one allocated. One mutex guards the lists, the page and the count;
 * large requests, and all requests under the address sanitizer, go to the heap.
 */
#include "engine/PoolMemory.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace engine::pool {

namespace {

constexpr std::size_t granule = alignof(std::max_align_t);
constexpr std::size_t classes = largestBlock / granule;

// The link lies in the released block's own first bytes, so the lists need no memory of their own.
struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::mutex lock;
    std::array<FreeBlock*, classes> free{};
    std::vector<std::unique_ptr<std::byte[]>> pages;
    std::byte* page = nullptr; // the unused rest of the newest page
    std::size_t pageLeft = 0;
    std::size_t inUse = 0;

    void newPage() {
        // What is left of the old page is given up: blocks are carved only from the newest.
        pages.push_back(std::make_unique_for_overwrite<std::byte[]>(pageBytes));
        page = pages.back().get();
        pageLeft = pageBytes;
    }

    std::byte* carve(std::size_t bytes) {
        if (pageLeft < bytes)
            newPage();
        std::byte* block = page;
        page += bytes;
        pageLeft -= bytes;
        return block;
    }
};

Pools& pools() {
    // Never destroyed: objects released during the process's exit still find their pool.
    static Pools* instance = new Pools;
    return *instance;
}

std::size_t classOf(std::size_t size) {
    // With a granule of 16, sizes 0 to 16 give class 0 and 17 gives class 1, a block of 32 bytes.
    return (size == 0 ? 0 : (size - 1) / granule);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool keepsBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool keepsBlocks = false;
#else
constexpr bool keepsBlocks = true;
#endif
#else
constexpr bool keepsBlocks = true;
#endif

} // namespace

void* allocate(std::size_t size) {
    if (!keepsBlocks || size > largestBlock)
        return ::operator new(size);
    Pools& p = pools();
    const std::size_t c = classOf(size);
    const std::lock_guard guard(p.lock);
    ++p.inUse;
    if (FreeBlock* block = p.free[c]) {
        p.free[c] = block->next;
        return block;
    }
    return p.carve((c + 1) * granule);
}

void release(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    if (!keepsBlocks || size > largestBlock) {
        ::operator delete(block);
        return;
    }
    Pools& p = pools();
    const std::size_t c = classOf(size);
    const std::lock_guard guard(p.lock);
    --p.inUse;
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = p.free[c];
    p.free[c] = freed;
}

void prepare(std::size_t bytes) {
    if (!keepsBlocks)
        return;
    Pools& p = pools();
    const std::lock_guard guard(p.lock);
    // A new page gives up the rest of the old one, so it is taken only when that rest is too
    // small.
    if (p.pageLeft < std::min(bytes, pageBytes))
        p.newPage();
}

bool pooling() {
    return keepsBlocks;
}

std::size_t blocksInUse() {
    Pools& p = pools();
    const std::lock_guard guard(p.lock);
    return p.inUse;
}

} // namespace engine::pool
