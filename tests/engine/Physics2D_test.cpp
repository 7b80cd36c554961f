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
    Cell& cell(float x, float y, int layer = 9) {
        Object& o = rt().create("cell");
        o.layer = layer;
        o.transform.localPosition = Vec3(x, y, 0);
        o.add<BoxCollider2D>();
        return o.add<Cell>();
    }
};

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
    step(2);
    EXPECT_EQ(a.presses, 1) << "a camera that does not see the layer does not deliver";
}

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
    EXPECT_EQ(near.presses + far.presses, 4) << "no camera, no delivery";
}

TEST_F(Physics2DTest, QuickTapBetweenFramesIsNotLost) {
    pointer(Vec2(10, 10), true);
    pointer(Vec2(10, 10), false);
    step();
    EXPECT_TRUE(rt().input().pointerWentDown());
    step();
    EXPECT_TRUE(rt().input().pointerWentUp());
}

} // namespace
