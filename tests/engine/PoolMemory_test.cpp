/*
 * Tests for the pool that serves small blocks by size class and for its users, PoolAllocator and
 * engine components. Most tests watch addresses: a released block should come back for the next
 * request of its class, and a block still in use should not. They therefore depend on the exact
 * order of allocate and release, and each release passes the size that was asked for, which
 * decides the class the block returns to.
 */
#include "engine/PoolMemory.hpp"
#include "engine/Runtime.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using engine::pool::allocate;
using engine::pool::release;

class PoolMemory : public testing::Test {
protected:
    // Skipping in SetUp keeps the test bodies from running, since heap blocks promise none of the
    // address reuse checked here.
    void SetUp() override {
        if (!engine::pool::pooling())
            GTEST_SKIP() << "blocks come from the heap under the address sanitizer";
    }
};

TEST_F(PoolMemory, AReleasedBlockIsHandedOutAgainForAnySizeOfItsClass) {
    struct Case {
        std::size_t first, again;
    };
    // Each pair falls in one class of 16-byte steps: 1 and 16 share the first, 17 and 32 the
    // second, 100 and 97 both round up to 112, 1000 and 1008 to 1008, and 4096 and 4081 to 4096.
    for (const Case c : {Case{1, 16}, Case{17, 32}, Case{100, 97}, Case{1000, 1008}, Case{4096, 4081}}) {
        void* block = allocate(c.first);
        release(block, c.first);
        void* reused = allocate(c.again);
        EXPECT_EQ(reused, block) << c.first << " then " << c.again;
        release(reused, c.again);
    }
}

TEST_F(PoolMemory, BlocksOfOtherSizesAndLiveBlocksAreNeverShared) {
    void* small = allocate(24);
    void* large = allocate(200);
    void* other = allocate(24);
    EXPECT_NE(small, other);
    // Each block is filled to its full requested size with its own byte, so an overlap between
    // neighbours would change the bytes read back below.
    std::memset(small, 0xAB, 24);
    std::memset(other, 0xCD, 24);
    std::memset(large, 0xEF, 200);
    EXPECT_EQ(static_cast<unsigned char*>(small)[23], 0xAB);
    EXPECT_EQ(static_cast<unsigned char*>(other)[0], 0xCD);
    release(small, 24);
    void* bigger = allocate(48);
    EXPECT_NE(bigger, small) << "a block of 32 bytes cannot hold 48";
    for (void* block : {other, bigger, large})
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    release(other, 24);
    release(bigger, 48);
    release(large, 200);
}

TEST_F(PoolMemory, CountsWhatIsInUse) {
    // Counted against a starting value because other code in the process may already hold pool
    // blocks.
    const std::size_t before = engine::pool::blocksInUse();
    {
        std::vector<int, engine::PoolAllocator<int>> list;
        for (int i = 0; i < 100; ++i)
            list.push_back(i);
        // The vector grows several times over 100 pushes, but each growth gives the old array
        // back, so one block remains in use.
        EXPECT_EQ(engine::pool::blocksInUse(), before + 1);
        EXPECT_EQ(list[99], 99);
        void* huge = allocate(engine::pool::largestBlock + 1);
        EXPECT_EQ(engine::pool::blocksInUse(), before + 1) << "too large for the pool: from the heap";
        release(huge, engine::pool::largestBlock + 1);
    }
    EXPECT_EQ(engine::pool::blocksInUse(), before);
}

// Deleted through its base, a larger component hands its block back to its own size class.
struct Small : engine::Component {};
struct Large : engine::Component {
    // Large enough to put Large in a different size class from Small, whatever the size of
    // Component itself.
    char payload[300] = {};
};

TEST_F(PoolMemory, ComponentsGoBackToTheClassOfTheirOwnSize) {
    std::unique_ptr<engine::Component> large = std::make_unique<Large>();
    void* where = large.get();
    // The pointer's static type is Component. If the block were filed under the size of the base,
    // the Small made next could receive it, and the later Large would not.
    large.reset();
    auto small = std::make_unique<Small>();
    EXPECT_NE(static_cast<void*>(small.get()), where);
    auto again = std::make_unique<Large>();
    EXPECT_EQ(static_cast<void*>(again.get()), where);
}

} // namespace
