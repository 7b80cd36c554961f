#pragma once

namespace testing_support {

// Heap calls (new and delete of every form) made by this thread while a HeapCount of it lives.
// The binary that links CountingAllocator.cpp replaces the global allocator with a counting one;
// other threads are never counted, so a worker's own heap use does not show.
class HeapCount {
public:
    HeapCount();
    ~HeapCount();
    HeapCount(const HeapCount&) = delete;
    HeapCount& operator=(const HeapCount&) = delete;
    long calls() const;

private:
    long start_;
};

} // namespace testing_support
