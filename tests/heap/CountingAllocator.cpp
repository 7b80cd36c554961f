/*
 * Replaces global new and delete so that heap calls can be counted. The operators end in allocate
 * or release, which add to a per-thread total while a HeapCount lives on that thread; calls() is
 * the growth of that total since the object was made.
 */
#include "tests/heap/CountingAllocator.hpp"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// A depth rather than a flag, so one HeapCount can live inside another; the total is never reset.
thread_local int counting = 0;
thread_local long counted = 0;

void* allocate(std::size_t size, std::size_t alignment) {
    if (counting)
        ++counted;
    // malloc(0) may return null, which would be taken for a failure below.
    size = size ? size : 1;
    // aligned_alloc gets a size rounded up to a multiple of the alignment: 50 bytes at 32 become
    // 64.
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void release(void* p) {
    // Deleting null is not counted. free() takes blocks from both malloc and aligned_alloc, so one
    // release serves every form.
    if (p && counting)
        ++counted;
    std::free(p);
}

} // namespace

namespace testing_support {

HeapCount::HeapCount() : start_(counted) {
    ++counting;
}

HeapCount::~HeapCount() {
    --counting;
}

long HeapCount::calls() const {
    return counted - start_;
}

} // namespace testing_support

void* operator new(std::size_t size) {
    return allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate(size, std::size_t(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate(size, std::size_t(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size, alignof(std::max_align_t));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
// Called when a constructor throws after a nothrow new.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
