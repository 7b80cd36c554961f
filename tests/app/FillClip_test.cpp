#include "app/FillClip.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace app {
namespace {

float area(const std::vector<FillVertex>& triangles) {
    float total = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 a = triangles[i + 1].position - triangles[i].position;
        const glm::vec2 b = triangles[i + 2].position - triangles[i].position;
        total += std::abs(a.x * b.y - a.y * b.x) / 2;
    }
    return total;
}

// The unit square as two triangles, white at the left edge and black at the right.
float filledArea(engine::FillMethod method, float amount, std::vector<FillVertex>* out = nullptr) {
    const FillVertex corners[4] = {
        {{0, 0}, glm::vec4(1)}, {{1, 0}, glm::vec4(0)}, {{1, 1}, glm::vec4(0)}, {{0, 1}, glm::vec4(1)}};
    const FillShape fill = fillShape(method, amount);
    if (fill.coverage == FillShape::Coverage::All)
        return 1;
    std::vector<FillVertex> pieces;
    for (int r = 0; r < fill.regionCount; ++r) {
        clipTriangle({corners[0], corners[1], corners[2]}, fill.regions[static_cast<std::size_t>(r)], pieces);
        clipTriangle({corners[0], corners[2], corners[3]}, fill.regions[static_cast<std::size_t>(r)], pieces);
    }
    if (out)
        *out = pieces;
    return area(pieces);
}

TEST(FillClipTest, ShowsTheFilledShareOfTheImage) {
    using M = engine::FillMethod;
    const struct {
        M method;
        float amount;
        float area;
    } cases[] = {
        {M::Horizontal, 0.3f, 0.3f}, {M::Vertical, 0.75f, 0.75f}, {M::Radial, 0.25f, 0.25f},
        {M::Radial, 0.5f, 0.5f},     {M::Radial, 0.875f, 0.875f}, {M::Radial, 0.125f, 0.125f},
        {M::Horizontal, 1.0f, 1.0f}, {M::None, 0.2f, 1.0f},       {M::Horizontal, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const FillShape shape = fillShape(c.method, c.amount);
        const float shown = shape.coverage == FillShape::Coverage::None ? 0 : filledArea(c.method, c.amount);
        EXPECT_NEAR(shown, c.area, 1e-4f) << static_cast<int>(c.method) << " " << c.amount;
    }
}

TEST(FillClipTest, HorizontalFillKeepsTheLeftAndCutsColoursWhereItEnds) {
    std::vector<FillVertex> pieces;
    filledArea(engine::FillMethod::Horizontal, 0.25f, &pieces);
    for (const FillVertex& v : pieces) {
        EXPECT_LE(v.position.x, 0.25f + 1e-6f);
        // The colour runs from 1 at the left edge to 0 at the right, so at x it is 1 - x.
        EXPECT_NEAR(v.color.r, 1 - v.position.x, 1e-5f);
    }
}

TEST(FillClipTest, RadialFillGrowsClockwiseFromTheTop) {
    std::vector<FillVertex> pieces;
    filledArea(engine::FillMethod::Radial, 0.25f, &pieces);
    // A quarter turn clockwise from twelve o'clock is the top-right quarter.
    for (const FillVertex& v : pieces) {
        EXPECT_GE(v.position.x, 0.5f - 1e-5f);
        EXPECT_GE(v.position.y, 0.5f - 1e-5f);
    }
}

TEST(FillClipTest, RectangleRegionCutsToTheMask) {
    // A triangle poking out of a 2x2 mask on every side keeps only the part inside.
    std::vector<FillVertex> pieces;
    clipTriangle({FillVertex{{-3, -1}, glm::vec4(1)}, FillVertex{{3, -1}, glm::vec4(1)},
                  FillVertex{{0, 5}, glm::vec4(1)}},
                 rectangleRegion({1, 1}), pieces);
    for (const FillVertex& v : pieces) {
        EXPECT_LE(std::abs(v.position.x), 1 + 1e-5f);
        EXPECT_LE(std::abs(v.position.y), 1 + 1e-5f);
    }
    // Inside the mask the triangle spans y -1..1 and is at least as wide as at y = 1 (x in -2..2).
    EXPECT_NEAR(area(pieces), 4.0f, 1e-4f);
}

} // namespace
} // namespace app
