/*
 * Checks how the manager shows and hides the win screen, lose screen and settings button, and how
 * it recolours buttons. The fixture builds the HUD and screens and runs one frame before each test
 * body, which then reaches the manager through its static and reads the outcome from the objects'
 * active flags. The button test needs none of that and works on a manager and buttons made on the
 * stack.
 */
#include "content/FlowParts.hpp"
#include "content/Scenes.hpp"
#include "flow/VrelUIManager.hpp"
#include "tests/flow/SmallScene.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::EngineFixture;
using Vrelmont::VrelUIManager;

// The game's HUD and screens, assembled on their own.
class ScreensTest : public EngineFixture {
protected:
    ScreensTest() {
        content::installGame(rt());
        flow_tests::spawn(
            rt(), [](engine::Runtime& r) -> engine::Object& { return flow_tests::buildHudAndScreens(r); });
        step();
    }
    // Dereferences the static unchecked, so the scene with its manager must already be spawned.
    VrelUIManager& ui() { return *VrelUIManager::Instance; }
    // The camera gets the tag as well as the name, and the effect starts inactive so that a test
    // can see it being switched on.
    engine::Object& gridCamera(bool withWinEffect) {
        engine::Object& camera = rt().create("GridCamera");
        camera.tag = "GridCamera";
        if (withWinEffect)
            rt().create("WinEffect", &camera).setActive(false);
        return camera;
    }
    bool logged(const std::string& text) {
        const auto& log = rt().log().recent();
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

TEST_F(ScreensTest, TheWinScreenShowsWithTheEffectUnderTheBoardCamera) {
    engine::Object& camera = gridCamera(true);
    ui().ShowWinScreen();
    EXPECT_TRUE(camera.find("WinEffect")->activeSelf());
    EXPECT_TRUE(ui().winScreen->activeSelf());
}

TEST_F(ScreensTest, AWinScreenWithoutTheBoardCameraOrItsEffectIsASetupError) {
    EXPECT_THROW(ui().ShowWinScreen(), engine::SetupError);
    gridCamera(false);
    // The camera now exists but has no effect below it, which throws as well. The screen is
    // inactive afterwards, so neither failed call got as far as showing it.
    EXPECT_THROW(ui().ShowWinScreen(), engine::SetupError);
    EXPECT_FALSE(ui().winScreen->activeSelf());
}

TEST_F(ScreensTest, TheLoseScreenHidesTheListedObjectsAndOnlyItsOwnControlHidesIt) {
    // An empty list would let both loops below pass without checking anything.
    ASSERT_FALSE(ui().hideOnLose.empty());
    ui().ShowLoseScreen();
    EXPECT_TRUE(ui().loseScreen->activeSelf());
    for (auto& hidden : ui().hideOnLose)
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name;
    // Two seconds on, the intro must not have brought them back.
    stepSeconds(2);
    for (auto& hidden : ui().hideOnLose)
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name;
    EXPECT_TRUE(ui().loseScreen->find("Panel/Retry")->activeSelf())
        << "the retry button shows after the intro";
    ui().HideLoseScreen();
    EXPECT_FALSE(ui().loseScreen->activeSelf());
}

TEST_F(ScreensTest, TheSettingsButtonCanBeHiddenAndShown) {
    ui().HideSettingsButton();
    EXPECT_FALSE(ui().settingsButton->activeSelf());
    ui().ShowSettingsButton();
    EXPECT_TRUE(ui().settingsButton->activeSelf());
}

TEST_F(ScreensTest, ASecondManagerNeverTakesTheStaticAndIsNotRemoved) {
    VrelUIManager* first = &ui();
    auto& second = rt().create("SecondManager").add<VrelUIManager>();
    step();
    EXPECT_EQ(&ui(), first);
    EXPECT_TRUE(second.isAlive());
}

TEST(VrelUIManagerButtons, DisablingKeepsOrGreysTheLookAndEnablingRestoresTheDefaults) {
    VrelUIManager manager;
    const engine::ColorBlock defaults = engine::ColorBlock::defaults();
    engine::ColorBlock own;
    own.normal = {0.2f, 0.6f, 1, 1};
    own.pressed = {0.1f, 0.3f, 0.5f, 1};
    own.fadeDuration = 0.3f;

    engine::Button quiet;
    quiet.colors = own;
    engine::Color before = quiet.tint();
    // Without greying, the button's own look stays and the disabled colour turns opaque white, so
    // its alpha is the same as before.
    manager.DisableButton(quiet, false);
    EXPECT_FALSE(quiet.interactable);
    EXPECT_EQ(quiet.colors.normal, own.normal);
    EXPECT_EQ(quiet.colors.pressed, own.pressed);
    EXPECT_FLOAT_EQ(quiet.colors.fadeDuration, 0.3f);
    EXPECT_EQ(quiet.colors.disabled, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(quiet.tint().a, before.a);

    engine::Button greyed;
    greyed.colors = own;
    // With greying, the own normal colour gives way to the default one, and the default disabled
    // colour brings alpha below 1.
    manager.DisableButton(greyed, true);
    EXPECT_FALSE(greyed.interactable);
    EXPECT_EQ(greyed.colors.disabled, defaults.disabled);
    EXPECT_EQ(greyed.colors.normal, defaults.normal);
    EXPECT_LT(greyed.tint().a, 1);

    // Enabling does not bring the own colours back, even for the button that kept them while
    // disabled.
    manager.EnableButton(quiet);
    EXPECT_TRUE(quiet.interactable);
    EXPECT_EQ(quiet.colors.normal, defaults.normal);
    EXPECT_EQ(quiet.colors.disabled, defaults.disabled);
}

} // namespace
