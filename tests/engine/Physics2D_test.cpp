/*
 * Tests 2D queries and the pointer events that reach components through them. Cells are unit boxes
 * on a chosen layer, and queries pick layers with a bit mask. Colliders are read from positions
 * synced once a frame or on demand, so a test that moves something steps or syncs before it asks
 * again. The pointer tests go the whole way from a screen point, through the cameras in order of
 * depth and their culling masks, to the callbacks on the cell under it.
 */
#include "engine/Camera.hpp"
#include "engine/Physics2D.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::EngineFixture;

namespace {

class Cell : public Component {
public:
    int presses = 0, enters = 0;

protected:
    void onPointerDown() override { ++presses; }
    void onPointerEnter() override { ++enters; }
};

class Physics2DTest : public EngineFixture {
protected:
    // Layer 9 is what the masks written 1u << 9 select. The box keeps its default size, which
    // reaches half a unit to each side of the cell's position.
    Cell& cell(float x, float y, int layer = 9) {
        Object& o = rt().create("cell");
        o.layer = layer;
        o.transform.localPosition = Vec3(x, y, 0);
        o.add<BoxCollider2D>();
        return o.add<Cell>();
    }
};

// The two cells meet at y = -0.5, so the ray's start at -0.55 lies just inside the lower one,
// which is hit at distance 0. Asking for layer 3 finds nothing at the same spot, and a start at
// -1.6 is already below both cells.
TEST_F(Physics2DTest, RayFromInsideACellHitsItAtDistanceZeroAndMasksFilterLayers) {
    cell(0, 0);
    cell(0, -1);
    RaycastHit2D hit = rt().physics2d().raycast(Vec2(0, -0.55f), Vec2(0, -1), 1, 1u << 9);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->transform().position().y, -1);
    EXPECT_FLOAT_EQ(hit.distance, 0);
    EXPECT_FALSE(rt().physics2d().raycast(Vec2(0, -0.55f), Vec2(0, -1), 1, 1u << 3));
    EXPECT_FALSE(rt().physics2d().raycast(Vec2(0, -1.6f), Vec2(0, -1), 1, 1u << 9));
}

TEST_F(Physics2DTest, DiagonalProbeFindsTheDiagonalCell) {
    cell(1, -1);
    RaycastHit2D hit = rt().physics2d().raycast(Vec2(0.55f, -0.55f), Vec2(1, -1), 1, 1u << 9);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->transform().position().x, 1);
}

// Colliders keep the place of their last sync. Moving a transform changes no answer until a frame
// passes or syncTransforms() is called, but adding or disabling a collider counts straight away.
TEST_F(Physics2DTest, QueriesSeeMovesFromTheNextFrameAndNewCollidersAtOnce) {
    Cell& moving = cell(0, 0);
    const std::uint32_t mask = 1u << 9;
    ASSERT_TRUE(rt().physics2d().overlapPoint(Vec2(0, 0), mask));
    moving.transform().localPosition = Vec3(5, 0, 0);
    EXPECT_TRUE(rt().physics2d().overlapPoint(Vec2(0, 0), mask)) << "read where it stood this frame";
    step();
    EXPECT_FALSE(rt().physics2d().overlapPoint(Vec2(0, 0), mask));
    EXPECT_TRUE(rt().physics2d().overlapPoint(Vec2(5, 0), mask));
    moving.transform().localPosition = Vec3(9, 0, 0);
    rt().physics2d().syncTransforms();
    EXPECT_TRUE(rt().physics2d().overlapPoint(Vec2(9, 0), mask)) << "synced on demand";

    Cell& added = cell(20, 0);
    EXPECT_TRUE(rt().physics2d().overlapPoint(Vec2(20, 0), mask)) << "a new collider counts at once";
    added.object().get<BoxCollider2D>()->setEnabled(false);
    EXPECT_FALSE(rt().physics2d().overlapPoint(Vec2(20, 0), mask)) << "and a disabled one stops at once";
}

TEST_F(Physics2DTest, CellsUnderOneBoardFollowTheBoardFrameAfterFrame) {
    Object& board = rt().create("board");
    Cell& left = cell(-1, 0);
    Cell& right = cell(1, 0);
    // The board still stands at the origin here, so the offsets -1 and 1 are the same in local and
    // in world terms.
    left.object().setParent(&board);
    right.object().setParent(&board);
    const std::uint32_t mask = 1u << 9;
    for (float y : {0.0f, 3.0f, -2.0f}) {
        SCOPED_TRACE(y);
        board.transform.localPosition = Vec3(0, y, 0);
        step();
        // Comparing the collider itself, and not just whether something was hit, shows that the
        // two cells have not been mixed up.
        EXPECT_EQ(rt().physics2d().overlapPoint(Vec2(-1, y), mask), left.object().get<BoxCollider2D>());
        EXPECT_EQ(rt().physics2d().overlapPoint(Vec2(1, y), mask), right.object().get<BoxCollider2D>());
        EXPECT_FALSE(rt().physics2d().overlapPoint(Vec2(1, y + 5), mask));
    }
}

TEST_F(Physics2DTest, TurnedAndScaledBoxesAreHitWhereTheyLie) {
    // A box 1 x 4 turned a quarter turn lies along x from -2 to 2; scaled by 2 its parent doubles it.
    Object& parent = rt().create("parent");
    parent.transform.localScale = Vec3(2, 2, 1);
    Object& o = rt().create("long", &parent);
    o.layer = 9;
    o.transform.setLocalEulerAngles({0, 0, 90});
    o.add<BoxCollider2D>().size = Vec2(1, 4);
    const std::uint32_t mask = 1u << 9;
    struct Case {
        Vec2 from, direction;
        float distance;
        bool hits;
        float at;
    };
    // With the parent's scale the box covers x from -4 to 4 and y from -1 to 1. A ray down from y
    // = 3 meets the top at 1 after 2 units, and one from x = -6 meets the end at -4 after 2. At
    // length 1.5 the latter stops at -4.5, short of the box.
    const Case cases[] = {
        {{3.5f, 3}, {0, -1}, 3, true, 2},   // from above near the far end of the long side
        {{4.5f, 3}, {0, -1}, 3, false, 0},  // just past that end
        {{-6, 0}, {1, 0}, 3, true, 2},      // along its length from the left
        {{-6, 0}, {1, 0}, 1.5f, false, 0},  // stopping short of it
        {{0, 0.5f}, {1, 1}, 0.1f, true, 0}, // starting inside
    };
    for (const Case& c : cases) {
        const RaycastHit2D hit = rt().physics2d().raycast(c.from, c.direction, c.distance, mask);
        EXPECT_EQ(static_cast<bool>(hit), c.hits) << c.from.x << "," << c.from.y;
        if (hit && c.hits) {
            EXPECT_NEAR(hit.distance, c.at, 1e-4f) << c.from.x << "," << c.from.y;
        }
    }
}

// Screen points come from worldToScreen(), so the half-height viewport and the off-centre camera
// are covered in both directions. Sliding onto the second cell with the pointer held gives it an
// enter but no press.
TEST_F(Physics2DTest, PointerPressAndEnterReachTheCellThroughTheCameraThatSeesIt) {
    Object& camObject = rt().create("cam");
    camObject.transform.localPosition = Vec3(2, 1.5f, -10);
    auto& cam = camObject.add<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 2;
    cam.viewport = ViewRect{0, 0, 1, 0.5f};
    cam.cullingMask = 1u << 9;
    Cell& a = cell(1, 1);
    Cell& b = cell(2, 1);
    Vec2 screen = rt().input().screenSize;
    Vec2 atA = cam.worldToScreen(Vec3(1, 1, 0), screen);
    Vec2 atB = cam.worldToScreen(Vec3(2, 1, 0), screen);
    EXPECT_LT(atA.x, atB.x) << "world +x is to the right on screen";

    pointer(atA, true);
    step();
    EXPECT_EQ(a.presses, 1);
    EXPECT_EQ(a.enters, 1);
    rt().input().movePointer(atB);
    step();
    EXPECT_EQ(b.enters, 1);
    EXPECT_EQ(b.presses, 0);

    cam.cullingMask = 0;
    pointer(atA, false);
    pointer(atA, true);
    // The release and the new press were both queued before this step, so two frames are given for
    // them to come through.
    step(2);
    EXPECT_EQ(a.presses, 1) << "a camera that does not see the layer does not deliver";
}

// The cameras look at x = 0 and x = 10, so the screen's centre means a different cell for each.
// Which counter rises tells which camera delivered the press.
TEST_F(Physics2DTest, PointerFollowsCamerasAsTheyAreEnabledDisabledAndDestroyed) {
    auto camera = [&](int depth, float x) -> Camera& {
        Object& o = rt().create("cam" + std::to_string(depth));
        o.transform.localPosition = Vec3(x, 0, -10);
        auto& cam = o.add<Camera>();
        cam.orthographic = true;
        cam.orthographicSize = 2;
        cam.depth = depth;
        cam.cullingMask = 1u << 9;
        return cam;
    };
    // The same screen point lands on cell `near` through the front camera and on `far` through
    // the one behind it.
    Camera& front = camera(5, 0);
    Camera& back = camera(1, 10);
    Cell& near = cell(0, 0);
    Cell& far = cell(10, 0);
    const Vec2 centre = rt().input().screenSize * 0.5f;
    // Ends with the pointer up and a frame passed, so the next call is a fresh press.
    auto press = [&] {
        pointer(centre, true);
        step();
        pointer(centre, false);
        step();
    };
    press();
    EXPECT_EQ(near.presses, 1) << "the deeper camera is asked first";
    front.setEnabled(false);
    press();
    EXPECT_EQ(far.presses, 1);
    front.setEnabled(true);
    press();
    EXPECT_EQ(near.presses, 2);
    rt().destroy(front.object());
    step();
    press();
    EXPECT_EQ(far.presses, 2);
    rt().destroy(back.object());
    step();
    press();
    // The sum is still the 2 + 2 counted before the last camera went, so the final press reached
    // nobody.
    EXPECT_EQ(near.presses + far.presses, 4) << "no camera, no delivery";
}

// Both events arrive before a frame runs. They are spread over two frames, the press first,
// because reporting them together or keeping only the latest state would hide the tap.
TEST_F(Physics2DTest, QuickTapBetweenFramesIsNotLost) {
    pointer(Vec2(10, 10), true);
    pointer(Vec2(10, 10), false);
    step();
    EXPECT_TRUE(rt().input().pointerWentDown());
    step();
    EXPECT_TRUE(rt().input().pointerWentUp());
}

} // namespace
