#include "app/PictureCoverage.hpp"
#include "app/ShapeCache.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

// A 10 x 8 picture, bottom row first: a see-through ring around an opaque 6 x 4 block with a
// half-transparent notch in its top row.
std::vector<std::uint8_t> picture() {
    std::vector<std::uint8_t> rgba(10 * 8 * 4, 0);
    auto alpha = [&](int x, int y, std::uint8_t a) {
        rgba[static_cast<std::size_t>((y * 10 + x) * 4 + 3)] = a;
    };
    for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 9; ++x)
            alpha(x, y, 40);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 8; ++x)
            alpha(x, y, 255);
    alpha(4, 5, 128);
    return rgba;
}

TEST(PictureCoverageTest, FindsWhereThePictureShowsAndWhereItHides) {
    const PictureCoverage c = measureCoverage(picture(), {10, 8});
    EXPECT_EQ(c.usedMin, glm::vec2(0.1f, 1.0f / 8));
    EXPECT_EQ(c.usedMax, glm::vec2(0.9f, 7.0f / 8));
    ASSERT_TRUE(c.hasOpaque());
    // The notch leaves the three full rows below it as the largest opaque rectangle.
    EXPECT_EQ(c.opaqueMin, glm::vec2(0.2f, 2.0f / 8));
    EXPECT_EQ(c.opaqueMax, glm::vec2(0.8f, 5.0f / 8));
}

TEST(PictureCoverageTest, AClearPictureShowsNothing) {
    const std::vector<std::uint8_t> clear(4 * 4 * 4, 0);
    const PictureCoverage c = measureCoverage(clear, {4, 4});
    EXPECT_EQ(c.usedMax, glm::vec2(0));
    EXPECT_FALSE(c.hasOpaque());
}

TEST(PictureCoverageTest, SubtractingAHoleLeavesFourBandsThatTileTheRest) {
    const UnitRect area{{0, 0}, {1, 1}};
    std::array<UnitRect, 4> parts;
    const int n = subtractRect(area, {{0.25f, 0.5f}, {0.75f, 0.75f}}, parts);
    ASSERT_EQ(n, 4);
    float total = 0;
    for (int i = 0; i < n; ++i) {
        const glm::vec2 size =
            parts[static_cast<std::size_t>(i)].max - parts[static_cast<std::size_t>(i)].min;
        total += size.x * size.y;
    }
    EXPECT_NEAR(total, 1 - 0.5f * 0.25f, 1e-6f);
    // A hole over everything leaves nothing; one beside the area leaves it whole.
    EXPECT_EQ(subtractRect(area, {{-1, -1}, {2, 2}}, parts), 0);
    EXPECT_EQ(subtractRect(area, {{2, 2}, {3, 3}}, parts), 1);
    EXPECT_EQ(parts[0].max, glm::vec2(1));
}

} // namespace
} // namespace app
