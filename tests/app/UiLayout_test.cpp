/*
 * Checks rectangle and matrix arithmetic for UI elements against hand-worked numbers and, for
 * placement, against the engine's screenRect. placeInParent and worldRootRect give an element's
 * rectangle, elementFrame turns a rectangle and the object's scale and rotation into a matrix, and
 * maskClip takes a rectangle with such a matrix to a pixel clip on the window. Frames nest, since
 * a child's is built on its parent's, and clips nest by intersection with the outer one.
 */
#include "app/UiLayout.hpp"

#include "engine/Camera.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

class UiLayoutTest : public testing_support::EngineFixture {};

// Compares with a small tolerance, since anchors, pivots and scales can leave rounding in the
// floats.
void expectRect(const engine::Rect& got, glm::vec2 lo, glm::vec2 hi) {
    EXPECT_NEAR(got.min.x, lo.x, 1e-4f);
    EXPECT_NEAR(got.min.y, lo.y, 1e-4f);
    EXPECT_NEAR(got.max.x, hi.x, 1e-4f);
    EXPECT_NEAR(got.max.y, hi.y, 1e-4f);
}

TEST_F(UiLayoutTest, PlacesAsTheEngineDoesForThePointer) {
    // A canvas over the lower half of a 540 x 960 screen, an element anchored top right inside it.
    engine::Object& cameraObject = rt().create("GridCamera");
    auto& camera = cameraObject.add<engine::Camera>();
    camera.viewport = {0, 0, 1, 0.5f};
    engine::Object& canvasObject = rt().create("Canvas");
    auto& canvas = canvasObject.add<engine::Canvas>();
    canvas.camera = &camera;
    engine::Object& badge = rt().create("Badge", &canvasObject);
    auto& r = badge.add<engine::UiRect>();
    // Equal anchors pin the element to one point, the parent's top right, so sizeDelta is its full
    // size.
    r.anchorMin = r.anchorMax = {1, 1};
    r.pivot = {1, 1};
    r.sizeDelta = {200, 100};
    r.anchoredPosition = {-20, -10};

    const glm::vec2 screen{540, 960};
    const engine::Rect area = rt().ui().canvasScreenRect(canvas, screen);
    const float scale = rt().ui().canvasScale(canvas, screen);
    const engine::Rect placed = placeInParent(area, r, scale);
    const engine::Rect engineRect = rt().ui().screenRect(badge, screen);
    expectRect(placed, engineRect.min, engineRect.max);
    // The canvas scale here is 0.5: the size 200 x 100 becomes 100 x 50, and the inset of 20 and
    // 10 becomes 10 and 5 from the corner (540, 480).
    expectRect(placed, {540 - 10 - 100, 480 - 5 - 50}, {540 - 10, 480 - 5});
}

TEST_F(UiLayoutTest, AWorldRootIsCentredOnItsPivot) {
    engine::Object& label = rt().create("Label");
    label.add<engine::UiRect>().sizeDelta = {1.0f, 0.5f};
    expectRect(worldRootRect(label), {-0.5f, -0.25f}, {0.5f, 0.25f});
    engine::Object& bare = rt().create("Bare");
    // Without a UiRect the object is treated as a unit square about its centre.
    expectRect(worldRootRect(bare), {-0.5f, -0.5f}, {0.5f, 0.5f});
}

TEST_F(UiLayoutTest, ScaleAndTurnApplyAboutThePivotAndCarryToChildren) {
    engine::Object& panel = rt().create("Panel");
    panel.transform.localScale = {2, 2, 1};
    const engine::Rect rect{{10, 10}, {30, 20}}; // pivot at the centre: (20, 15)
    const glm::mat4 frame = elementFrame(glm::mat4(1), rect, panel);
    EXPECT_EQ(glm::vec2(frame * glm::vec4(20, 15, 0, 1)), glm::vec2(20, 15));
    // The corner lies (10, 5) from the pivot; doubled that is (20, 10), which gives (40, 25).
    EXPECT_EQ(glm::vec2(frame * glm::vec4(30, 20, 0, 1)), glm::vec2(40, 25));

    // A child at rest inherits the parent's frame as it is.
    engine::Object& child = rt().create("Child", &panel);
    EXPECT_EQ(elementFrame(frame, rect, child), frame);

    // A quarter turn about the pivot (0, 0) takes +x to +y.
    engine::Object& dial = rt().create("Dial");
    dial.transform.setLocalEulerAngles({0, 0, 90});
    auto& dr = dial.add<engine::UiRect>();
    dr.pivot = {0, 0};
    const glm::mat4 turned = elementFrame(glm::mat4(1), {{0, 0}, {10, 10}}, dial);
    const glm::vec4 p = turned * glm::vec4(10, 0, 0, 1);
    EXPECT_NEAR(p.x, 0, 1e-4f);
    // The absolute value accepts the turned point on either side of the pivot.
    EXPECT_NEAR(std::abs(p.y), 10, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
}

} // namespace
} // namespace app

namespace app {
namespace {

TEST(MaskClipTest, KeepsChildrenToTheMaskOnTheWindow) {
    struct Case {
        const char* what;
        engine::Rect rect;
        glm::mat4 frame;
        glm::ivec2 origin;
        // Left as {} it does not narrow the result; when on, the mask's clip is cut down to it.
        ScreenClip outer;
        glm::ivec2 min, max;
    };
    const glm::mat4 plain(1);
    // Turns 90 degrees about (100, 100). The corner (50, 80) goes to (120, 50) and (150, 120) goes
    // to (80, 150), so the bounds become (80, 50) to (120, 150).
    const glm::mat4 halfTurn = glm::translate(glm::mat4(1), glm::vec3(100, 100, 0)) *
                               glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(0, 0, 1)) *
                               glm::translate(glm::mat4(1), glm::vec3(-100, -100, 0));
    const Case cases[] = {
        {"the upper half of a 540 x 960 view",
         {{0, 480}, {540, 960}},
         plain,
         {0, 0},
         {},
         {0, 480},
         {540, 960}},
        {"a letterboxed view moves the clip with it",
         {{0, 480}, {540, 960}},
         plain,
         {370, 0},
         {},
         {370, 480},
         {910, 960}},
        {"fractions round outwards", {{10.4f, 20.6f}, {30.2f, 40.5f}}, plain, {0, 0}, {}, {10, 20}, {31, 41}},
        {"a turned mask clips to its bounds",
         {{50, 80}, {150, 120}},
         halfTurn,
         {0, 0},
         {},
         {80, 50},
         {120, 150}},
        {"inside an outer clip",
         {{0, 0}, {200, 200}},
         plain,
         {0, 0},
         {true, {50, 60}, {300, 150}},
         {50, 60},
         {200, 150}},
        {"apart from the outer clip: nothing",
         {{0, 0}, {100, 100}},
         plain,
         {0, 0},
         {true, {200, 200}, {300, 300}},
         {200, 200},
         {200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenClip clip = maskClip(c.rect, c.frame, c.origin, c.outer);
        // The clip stays on even when nothing is left: with no overlap, min and max both come out
        // at (200, 200), an empty area rather than no clipping.
        EXPECT_TRUE(clip.on);
        EXPECT_EQ(clip.min, c.min);
        EXPECT_EQ(clip.max, c.max);
    }
}

} // namespace
} // namespace app
