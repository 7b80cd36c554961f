/*
 * Builds small object trees in the runtime, calls collect, and checks the lists that SceneWalk
 * fills for drawing. Inactive objects and disabled components are left out, and world matrices
 * include the parent's transform. Cameras and screen canvases come out sorted by their own order
 * values, and a canvas beneath a rendered object goes into a list of its own.
 */
#include "app/SceneWalk.hpp"

#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

class SceneWalkTest : public testing_support::EngineFixture {};

TEST_F(SceneWalkTest, GathersActiveRenderersWithTheirWorldMatrices) {
    engine::Object& board = rt().create("Board");
    board.transform.localPosition = {1000, 0, 0};
    board.transform.localScale = {2, 2, 2};
    engine::Object& block = rt().create("Block", &board);
    block.transform.localPosition = {1, 3, 0};
    block.layer = 8;
    block.add<engine::SpriteRenderer>().sortingOrder = 3;
    // There are two ways to be left out: this object is inactive although its renderer is enabled,
    // while "Off" below is active but its renderer is disabled.
    engine::Object& hidden = rt().create("Hidden", &board);
    hidden.add<engine::SpriteRenderer>();
    hidden.setActive(false);
    engine::Object& off = rt().create("Off");
    off.add<engine::MeshRenderer>().setEnabled(false);
    engine::Object& lamp = rt().create("Lamp");
    lamp.add<engine::MeshRenderer>().mesh = "prop.lamp";
    // Far is created before Near, so a list in order of creation would fail the check below.
    auto& far = rt().create("Far").add<engine::Camera>();
    far.depth = 2;
    auto& near = rt().create("Near").add<engine::Camera>();
    near.depth = -1;

    SceneWalk walk;
    walk.collect(rt());
    ASSERT_EQ(walk.sprites.size(), 1u);
    EXPECT_EQ(walk.sprites[0].component->sortingOrder, 3);
    EXPECT_EQ(walk.sprites[0].layer, 8);
    // The parent's scale applies before its position: 1000 + 2 * 1 = 1002 and 2 * 3 = 6.
    EXPECT_EQ(glm::vec3(walk.sprites[0].world[3]), glm::vec3(1002, 6, 0));
    ASSERT_EQ(walk.meshes.size(), 1u);
    EXPECT_EQ(walk.meshes[0].component->mesh, "prop.lamp");
    ASSERT_EQ(walk.cameras.size(), 2u);
    EXPECT_EQ(walk.cameras[0], &near); // drawn in depth order
    EXPECT_EQ(walk.cameras[1], &far);
}

TEST_F(SceneWalkTest, ScreenCanvasesAreLeftToTheInterfaceAndWorldLabelsAreDrawnInTheWorld) {
    // Hud is created first but has the higher sorting order, so it must come out after Popup.
    engine::Object& hud = rt().create("Hud");
    hud.add<engine::Canvas>().sortingOrder = 5;
    engine::Object& label = rt().create("Label", &hud);
    label.add<engine::Text>().text = "LEVEL 1";
    engine::Object& group = rt().create("Screens"); // a plain folder does not put a canvas in the world
    engine::Object& popup = rt().create("Popup", &group);
    popup.add<engine::Canvas>().sortingOrder = 1;

    // The sprite on Block is what puts the canvas beneath it in the world. "Screens" has no
    // renderer, so Popup stays a screen canvas.
    engine::Object& block = rt().create("Block");
    block.add<engine::SpriteRenderer>();
    engine::Object& bonus = rt().create("Bonus", &block);
    bonus.add<engine::Canvas>();
    engine::Object& number = rt().create("Value", &bonus);
    number.add<engine::Text>().text = "4x";

    SceneWalk walk;
    walk.collect(rt());
    ASSERT_EQ(walk.canvases.size(), 2u);
    EXPECT_EQ(walk.canvases[0].object, &popup); // in sorting order
    EXPECT_EQ(walk.canvases[1].object, &hud);
    // The entry is the canvas object, not the text under it, and the label under Hud adds none.
    ASSERT_EQ(walk.worldUi.size(), 1u);
    EXPECT_EQ(walk.worldUi[0].object, &bonus);
}

} // namespace
} // namespace app
