/*
 * Checks that a packer hands out corners for rectangles within a fixed page, keeps them apart,
 * refuses what no longer fits and gives the whole page back after a clear.
 */
#include "app/ShelfPacker.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

// Strict comparisons let rectangles share an edge: one 90 wide at x 0 and another at x 90 do not
// overlap.
bool overlap(glm::ivec2 a, glm::ivec2 as, glm::ivec2 b, glm::ivec2 bs) {
    return a.x < b.x + bs.x && b.x < a.x + as.x && a.y < b.y + bs.y && b.y < a.y + as.y;
}

TEST(ShelfPackerTest, PlacesRectanglesInsideThePageWithoutOverlap) {
    ShelfPacker packer({256, 256});
    std::vector<std::pair<glm::ivec2, glm::ivec2>> placed;
    const glm::ivec2 sizes[] = {{90, 90}, {90, 90},  {60, 30}, {90, 90},
                                {30, 30}, {200, 40}, {40, 60}, {16, 16}};
    for (glm::ivec2 size : sizes) {
        auto corner = packer.insert(size);
        ASSERT_TRUE(corner) << size.x << "x" << size.y;
        EXPECT_GE(corner->x, 0);
        EXPECT_GE(corner->y, 0);
        EXPECT_LE(corner->x + size.x, 256);
        EXPECT_LE(corner->y + size.y, 256);
        for (const auto& [at, s] : placed)
            EXPECT_FALSE(overlap(*corner, size, at, s));
        placed.emplace_back(*corner, size);
    }
}

TEST(ShelfPackerTest, SaysWhenFullAndStartsOverWhenCleared) {
    ShelfPacker packer({100, 100});
    EXPECT_FALSE(packer.insert({101, 10}));
    EXPECT_TRUE(packer.insert({100, 60}));
    // The 60 high rectangle leaves 40 of the page's height, so 50 is refused while 40 still fits
    // exactly.
    EXPECT_FALSE(packer.insert({10, 50}));
    EXPECT_TRUE(packer.insert({10, 40}));
    packer.clear();
    EXPECT_EQ(packer.insert({100, 100}), glm::ivec2(0, 0));
}

} // namespace
} // namespace app
