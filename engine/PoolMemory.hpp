#pragma once

#include <cstddef>
#include <new>
#include <string>

namespace engine {

// Memory for the small things play makes and drops all the time (objects, components, routine
// frames, their lists): blocks of a few fixed sizes, kept on free lists once released, so a level
// that has played a while makes and drops them without asking the system heap. The pool grows by
// whole pages and keeps them to the end of the process. Anything larger than the biggest block, or
// more strictly aligned than std::max_align_t, goes to the heap as usual. Safe from any thread.
namespace pool {

inline constexpr std::size_t largestBlock = 4096;
// Pages are taken from the heap without being written to, so room not yet used costs no memory.
inline constexpr std::size_t pageBytes = 1024 * 1024;

void* allocate(std::size_t size);
// `size` is the one given to allocate.
void release(void* block, std::size_t size) noexcept;

// Makes sure at least `bytes` of new blocks can be made without a heap call: the runtime asks for
// it while loading a level, so that play does not take a page in the middle of a frame.
void prepare(std::size_t bytes);

// Pool blocks handed out and not yet released, over every size (for tests and diagnostics).
std::size_t blocksInUse();

// Whether released blocks are kept for reuse: not under the address sanitizer, where every block
// comes from the heap so that a use after release is caught where it happens.
bool pooling();

} // namespace pool

// Standard allocator over the pool, for containers and shared state.
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if constexpr (alignof(T) > alignof(std::max_align_t))
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
        else
            return static_cast<T*>(pool::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if constexpr (alignof(T) > alignof(std::max_align_t))
            ::operator delete(p, std::align_val_t(alignof(T)));
        else
            pool::release(p, n * sizeof(T));
    }
    template <class U> friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) { return true; }
};

// Text whose room comes from the pool, for names copied with every block or piece.
using PoolString = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;

// A base that gives a class (and everything derived from it) new and delete from the pool. Deleting
// through a base pointer needs a virtual destructor, so the size handed back is the object's own.
struct Pooled {
    static void* operator new(std::size_t size) { return pool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { pool::release(p, size); }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* p, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(p, alignment);
    }
};

} // namespace engine
