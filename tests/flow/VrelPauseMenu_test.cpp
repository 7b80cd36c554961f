/*
 * Checks how the pause menu, the settings popup and the game's running state hand over to one
 * another. The fixture builds the HUD and screens plus a frame counter; tests send keys, taps or a
 * focus loss and then compare what is shown, what has the keyboard and how many game frames went
 * by. A count of zero over some steps is the proof that the game stood still.
 */
#include "flow/VrelPauseMenu.hpp"

#include "content/FlowParts.hpp"
#include "content/Scenes.hpp"
#include "engine/Ui.hpp"
#include "flow/VrelUIManager.hpp"
#include "tests/flow/SmallScene.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::EngineFixture;
using Vrelmont::VrelPauseMenu;
using Vrelmont::VrelUIManager;

// The game's HUD and screens on their own, beside a component that counts the game's frames.
class PauseMenuTest : public EngineFixture {
protected:
    // Its update() does not run while the game is paused, so `count` advances with game frames and
    // not with every engine step.
    class GameFrames : public engine::Component {
    public:
        int count = 0;

    protected:
        void update() override { ++count; }
    };

    PauseMenuTest() {
        content::installGame(rt());
        flow_tests::spawn(
            rt(), [](engine::Runtime& r) -> engine::Object& { return flow_tests::buildHudAndScreens(r); });
        frames = &rt().create("Game").add<GameFrames>();
        step();
    }

    VrelPauseMenu& pause() { return *VrelPauseMenu::Instance; }
    VrelUIManager& ui() { return *VrelUIManager::Instance; }
    bool menuShown() { return pause().menu->activeInHierarchy(); }
    bool settingsShown() { return ui().settingsPopup->activeSelf(); }
    // The key is only queued here; the step that follows lets the frame act on it, so callers can
    // check the result at once.
    void key(engine::Key k) {
        rt().input().queueKey(k);
        step();
    }
    // The game's frames over `count` frames.
    int framesPlayedOver(int count) {
        // Taking the difference leaves out frames counted earlier, so the result covers just these
        // steps.
        const int before = frames->count;
        step(count);
        return frames->count - before;
    }
    std::string focused() {
        const engine::Object* o = rt().ui().focused();
        return o ? o->name : "(none)";
    }

    GameFrames* frames = nullptr;
};

TEST_F(PauseMenuTest, EscapeOpensTheMenuAndStopsTheGameAndEscapeAgainGoesOn) {
    key(engine::Key::Escape);
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(framesPlayedOver(30), 0);
    EXPECT_EQ(focused(), "Resume");
    key(engine::Key::Escape);
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(framesPlayedOver(30), 30);
}

TEST_F(PauseMenuTest, LosingTheFocusOpensTheMenuOnlyOnce) {
    rt().input().noteFocusLost();
    step();
    EXPECT_TRUE(menuShown());
    // The menu is already open here. A handler that toggled it would close it and let the game go
    // on.
    rt().input().noteFocusLost();
    step();
    EXPECT_TRUE(menuShown()) << "a second loss does not close it";
    EXPECT_TRUE(rt().isPaused());
}

TEST_F(PauseMenuTest, ItsButtonsWorkFromTheKeyboard) {
    key(engine::Key::Escape);
    key(engine::Key::Down);
    EXPECT_EQ(focused(), "Settings");
    key(engine::Key::Up);
    key(engine::Key::Enter);
    EXPECT_FALSE(menuShown()) << "Resume";
    // The menu hides on the key's own frame, and one more step is given before the pause is
    // checked.
    step();
    EXPECT_FALSE(rt().isPaused());
    key(engine::Key::Escape);
    // Up from Resume, the first button, wraps round to Quit, the last.
    key(engine::Key::Up);
    EXPECT_EQ(focused(), "Quit");
    key(engine::Key::Space);
    EXPECT_TRUE(rt().isQuitRequested());
}

TEST_F(PauseMenuTest, SettingsFromTheMenuKeepTheGamePausedAndComeBackToTheMenu) {
    key(engine::Key::Escape);
    // Tab moves the focus on like Down, from Resume to Settings.
    key(engine::Key::Tab);
    key(engine::Key::Enter);
    EXPECT_TRUE(settingsShown());
    EXPECT_FALSE(menuShown());
    step();
    EXPECT_EQ(focused(), "Switch") << "the popup has the keyboard";
    key(engine::Key::Escape); // closes the popup first, after its outro
    // Thirty frames are about half a second, enough for the popup's outro to end and the menu to
    // return, all without a game frame.
    EXPECT_EQ(framesPlayedOver(30), 0);
    EXPECT_FALSE(settingsShown());
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(framesPlayedOver(10), 0) << "not one game frame slipped through the hand-over";
}

TEST_F(PauseMenuTest, TheSettingsPopupOpenedFromTheHudPausesUntilItHasClosed) {
    tap(*ui().settingsButton);
    step();
    EXPECT_TRUE(settingsShown());
    EXPECT_EQ(framesPlayedOver(120), 0);
    // Its switch still fades while the game stands still.
    engine::Object& sound = *ui().settingsPopup->find("Sound/Switch");
    tap(sound);
    // Read right after the tap and compared 20 steps later, so a fade driven by the halted game
    // time would show no change.
    const float tint = sound.find("Tint")->get<engine::CanvasGroup>()->alpha;
    step(20);
    EXPECT_NE(sound.find("Tint")->get<engine::CanvasGroup>()->alpha, tint);
    tap(*ui().settingsPopup->find("Done"));
    // Gives the outro time to end, since the game stays paused until the popup has closed.
    step(30);
    EXPECT_FALSE(settingsShown());
    EXPECT_FALSE(menuShown()) << "closing goes back to the game, not to the menu";
    EXPECT_GT(framesPlayedOver(10), 0);
}

} // namespace
