/*
 * Checks the rectangles worldUiRect gives for objects under a root, measured in the root's units
 * from its centre. One test follows anchors, pivots and offsets down three levels, the other
 * covers objects that have no UiRect.
 */
#include "app/WorldUiLayout.hpp"

#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

class WorldUiLayoutTest : public testing_support::EngineFixture {};

TEST_F(WorldUiLayoutTest, LaysOutBelowTheRootAsTheScreenLayoutDoes) {
    // A label on a block: a 1 x 0.5 root centred on its object, a child stretched with a margin,
    // and a grandchild anchored top right with its own size and offset.
    engine::Object& root = rt().create("Label");
    auto& r = root.add<engine::UiRect>();
    r.sizeDelta = {1.0f, 0.5f};
    engine::Object& inner = rt().create("Inner", &root);
    auto& ir = inner.add<engine::UiRect>();
    ir.anchorMin = {0, 0};
    ir.anchorMax = {1, 1};
    // With stretched anchors the size is added to the parent's: 1 - 0.2 = 0.8 wide and 0.5 - 0.1 =
    // 0.4 high, centred.
    ir.sizeDelta = {-0.2f, -0.1f};
    engine::Object& badge = rt().create("Badge", &inner);
    auto& br = badge.add<engine::UiRect>();
    br.anchorMin = br.anchorMax = {1, 1};
    br.pivot = {1, 1};
    br.sizeDelta = {0.2f, 0.1f};
    // The pivot starts at the parent's top right corner, (0.4, 0.2), and moves to (0.35, 0.2).
    // Taking off the size gives the lower corner, (0.15, 0.1).
    br.anchoredPosition = {-0.05f, 0};

    auto expectRect = [](const engine::Rect& got, glm::vec2 lo, glm::vec2 hi) {
        EXPECT_NEAR(got.min.x, lo.x, 1e-5f);
        EXPECT_NEAR(got.min.y, lo.y, 1e-5f);
        EXPECT_NEAR(got.max.x, hi.x, 1e-5f);
        EXPECT_NEAR(got.max.y, hi.y, 1e-5f);
    };
    expectRect(worldUiRect(root, root), {-0.5f, -0.25f}, {0.5f, 0.25f});
    expectRect(worldUiRect(inner, root), {-0.4f, -0.2f}, {0.4f, 0.2f});
    expectRect(worldUiRect(badge, root), {0.15f, 0.1f}, {0.35f, 0.2f});
}

TEST_F(WorldUiLayoutTest, ARootWithoutARectIsAUnitSquareAndAChildWithoutOneFillsItsParent) {
    engine::Object& root = rt().create("Text");
    engine::Object& child = rt().create("Child", &root);
    const engine::Rect a = worldUiRect(root, root);
    const engine::Rect b = worldUiRect(child, root);
    // Halves are exact in binary, so no tolerance is needed.
    EXPECT_EQ(a.min, glm::vec2(-0.5f));
    EXPECT_EQ(a.max, glm::vec2(0.5f));
    EXPECT_EQ(b.min, a.min);
    EXPECT_EQ(b.max, a.max);
}

} // namespace
} // namespace app
