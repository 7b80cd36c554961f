/*
 * Tests what stands still while a PausesGame component holds the game, what runs on, and how play
 * resumes. PauseTest puts a Clockwork probe on a game object and another on one marked to run
 * while paused, so the two sets of counters can be compared over the same frames.
 * PausedPointerTest does the same for input, with a button on either side of the pause and a world
 * collider. The tests share a rhythm: a change to a holder takes effect when the next frame
 * begins, so a step() has to come between the change and the check.
 */
#include "engine/PausesGame.hpp"

#include "engine/Camera.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Physics3D.hpp"
#include "engine/Runtime.hpp"
#include "engine/Ui.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace engine;
using testing_support::EngineFixture;
using testing_support::frameStep;

namespace {

// Counts everything the engine moves on for it: updates, the seconds its updates saw go by, a
// routine that wakes every frame, one that waits half a second of game time, one that waits half a
// real second, and a delayed call half a second away. It starts them as soon as it starts.
class Clockwork : public Component {
public:
    int updates = 0;
    float secondsSeen = 0;
    int everyFrame = 0;
    bool gameWaitOver = false;
    bool realWaitOver = false;
    int delayedCalls = 0;
    // Game time at which GameWait resumed; -1 until then, a value the clock does not reach.
    double gameWaitEndedAt = -1;

    void Ring() { ++delayedCalls; }
    std::span<const NamedCall> namedCalls() const override {
        // The table is static because the returned span only points at it and must outlive the
        // call. The text has to match the name given to invoke() in start().
        static constexpr std::array calls{NamedCall{"Ring", &callMember<&Clockwork::Ring>}};
        return calls;
    }

protected:
    void start() override {
        startRoutine(EveryFrame());
        startRoutine(GameWait());
        startRoutine(RealWait());
        invoke("Ring", 0.5f);
    }
    void update() override {
        ++updates;
        // runtime().time() answers with the clock of the object being updated. During a pause the
        // menu's probe adds up real seconds here, while the game's probe gets no update at all.
        secondsSeen += runtime().time().deltaTime;
    }

private:
    Routine EveryFrame() {
        for (;;) {
            // The wait must stay inside the endless loop, since it is what hands control back to
            // the engine on each pass. As it comes before the increment, the count begins on the
            // frame after the start.
            co_await WaitNextFrame{};
            ++everyFrame;
        }
    }
    Routine GameWait() {
        co_await WaitSeconds{0.5f};
        gameWaitOver = true;
        gameWaitEndedAt = runtime().time().time;
    }
    Routine RealWait() {
        co_await WaitRealSeconds{0.5f};
        realWaitOver = true;
    }
};

class PauseTest : public EngineFixture {
protected:
    // The step at the end runs start() on both probes, so their waits and delayed calls are
    // already under way when a test begins. That frame also counts as the first update.
    PauseTest() {
        game = &rt().create("Game").add<Clockwork>();
        Object& menu = rt().create("Menu");
        menu.setRunsWhilePaused(true);
        menuClock = &menu.add<Clockwork>();
        step();
    }

    // A holder on its own object: shown, it pauses; hidden, it lets go.
    Object& holder(const char* name = "Holder") {
        Object& o = rt().create(name);
        o.add<PausesGame>();
        return o;
    }

    Clockwork* game = nullptr;
    Clockwork* menuClock = nullptr;
};

TEST_F(PauseTest, APauseStopsTheGameClockAndEverythingOnItThenGoesOnWhereItStood) {
    step(6);
    const int updates = game->updates;
    const int everyFrame = game->everyFrame;
    // The frozen clocks are compared with these values, so they are read before the holder exists.
    const double time = rt().gameTime().time;
    const double realTime = rt().gameTime().unscaledTime;

    Object& pause = holder();
    EXPECT_FALSE(rt().isPaused()) << "the pause begins with the next frame";
    step(120); // two seconds: every wait would be over, were the clock running
    ASSERT_TRUE(rt().isPaused());
    EXPECT_EQ(game->updates, updates);
    EXPECT_EQ(game->everyFrame, everyFrame);
    EXPECT_FALSE(game->gameWaitOver);
    EXPECT_FALSE(game->realWaitOver);
    EXPECT_EQ(game->delayedCalls, 0);
    EXPECT_EQ(rt().gameTime().deltaTime, 0);
    EXPECT_EQ(rt().gameTime().unscaledDeltaTime, 0);
    EXPECT_DOUBLE_EQ(rt().gameTime().time, time);
    EXPECT_DOUBLE_EQ(rt().gameTime().unscaledTime, realTime);

    pause.setActive(false);
    step();
    EXPECT_FALSE(rt().isPaused());
    EXPECT_EQ(game->updates, updates + 1);
    EXPECT_EQ(game->everyFrame, everyFrame + 1);
    // Started at game time 1/60 s, the half-second wait ends 0.5 s of game time later, the pause
    // not counted: it resumes on the frame it would have resumed on without one.
    while (!game->gameWaitOver)
        step();
    EXPECT_NEAR(game->gameWaitEndedAt, frameStep + 0.5, 1e-4);
    // One update in the constructor's frame and 30 more for the half second make 31; the 120
    // paused frames add none. Had the pause leaked time into the wait, this count would be lower.
    EXPECT_EQ(game->updates, 31);
    EXPECT_TRUE(game->realWaitOver);
    EXPECT_EQ(game->delayedCalls, 1);
    EXPECT_NEAR(game->secondsSeen, 31 * frameStep, 1e-4);
}

// With a scale of 0.25, thirty frames would be worth 0.125 s on a scaled clock. Seeing 0.5 s shows
// that the interface clock ignores the scale, and its half-second waits, begun in the
// constructor's frame, are over as well.
TEST_F(PauseTest, InterfaceThatRunsWhilePausedGoesOnInRealSecondsAtTimeScaleOne) {
    rt().setTimeScale(0.25f);
    holder();
    step(2);
    ASSERT_TRUE(rt().isPaused());
    const int updates = menuClock->updates;
    const float seen = menuClock->secondsSeen;
    step(30); // half a second
    EXPECT_EQ(menuClock->updates, updates + 30);
    EXPECT_NEAR(menuClock->secondsSeen - seen, 0.5f, 1e-4);
    EXPECT_TRUE(menuClock->gameWaitOver);
    EXPECT_TRUE(menuClock->realWaitOver);
    EXPECT_EQ(menuClock->delayedCalls, 1);
    EXPECT_EQ(rt().interfaceTime().timeScale, 1);
    EXPECT_FALSE(game->gameWaitOver);
}

// Holders add up: hiding the popup leaves the menu's hold in force. The last part separates two
// questions, as isPauseHeld() answers at once when a holder is disabled, while isPaused() changes
// only with the next frame.
TEST_F(PauseTest, TheGameStaysPausedUntilTheLastHolderLetsGo) {
    Object& menu = holder("Menu");
    Object& popup = holder("Popup");
    step();
    popup.setActive(false);
    step();
    EXPECT_TRUE(rt().isPaused());
    // Swapped within one frame (the menu hides as its popup shows), the pause holds throughout.
    menu.setActive(false);
    popup.setActive(true);
    step();
    EXPECT_TRUE(rt().isPaused());
    popup.get<PausesGame>()->setEnabled(false);
    EXPECT_FALSE(rt().isPauseHeld());
    step();
    EXPECT_FALSE(rt().isPaused());
}

// Nobody releases this holder by hand; it goes away with its scene. The next scene builds nothing,
// so no new holder can keep the pause alive.
TEST_F(PauseTest, ASceneLoadEndsThePauseOfTheSceneItDrops) {
    rt().registerScene("Next", [](Runtime&) {});
    holder();
    step();
    ASSERT_TRUE(rt().isPaused());
    rt().loadScene("Next");
    step();
    step();
    EXPECT_FALSE(rt().isPaused());
}

// Neither start() nor update() reaches the late component in the three paused frames. Once
// released, it starts and updates in the same frame, which is why two steps give two updates.
TEST_F(PauseTest, AComponentMadeWhilePausedStartsWhenTheGameGoesOn) {
    Object& pause = holder();
    step();
    Clockwork& late = rt().create("Late").add<Clockwork>();
    step(3);
    EXPECT_EQ(late.updates, 0);
    EXPECT_EQ(late.everyFrame, 0);
    pause.setActive(false);
    step(2);
    EXPECT_EQ(late.updates, 2);
}

// A button on a canvas that runs while paused, one on the game's canvas, and a 2D collider seen by
// an orthographic camera across the whole screen.
class PausedPointerTest : public EngineFixture {
protected:
    // An orthographic size of 960 is half the screen's height, and the camera sits at its middle,
    // so one world unit covers one pixel. The cell at (800, 960) is therefore hit by a click at
    // (800, 960), anywhere from x 700 to 900.
    PausedPointerTest() {
        rt().input().screenSize = {1080, 1920};
        menuButton = &button("MenuCanvas", {300, 1600}, true, menuClicks);
        hudButton = &button("HudCanvas", {300, 300}, false, hudClicks);
        Object& cam = rt().create("Camera");
        auto& camera = cam.add<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 960;
        cam.transform.localPosition = {540, 960, -10};
        Object& cell = rt().create("Cell");
        cell.transform.localPosition = {800, 960, 0};
        cell.add<BoxCollider2D>().size = {200, 200};
        cell.add<Presses>();
        step();
    }

    // Declared below the constructor that uses it, which is allowed because member function bodies
    // see the complete class.
    class Presses : public Component {
    public:
        int downs = 0;

    protected:
        void onPointerDown() override { ++downs; }
    };

    Object& button(const char* canvasName, Vec2 at, bool runsWhilePaused, int& clicks) {
        Object& canvas = rt().create(canvasName);
        canvas.add<Canvas>();
        canvas.setRunsWhilePaused(runsWhilePaused);
        Object& b = rt().create("Button", &canvas);
        auto& rect = b.add<UiRect>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = at;
        rect.sizeDelta = {200, 200};
        // The handler keeps a reference to the counter, so pass a member of the fixture and not a
        // local of some helper.
        b.add<Button>().onClick.push_back([&clicks] { ++clicks; });
        return b;
    }

    // Press and release get a frame each, so the game sees them as two separate events.
    void click(Vec2 at) {
        pointer(at, true);
        step();
        pointer(at, false);
        step();
    }

    int pressesOnCell() { return rt().find("Cell")->get<Presses>()->downs; }

    Object* menuButton = nullptr;
    Object* hudButton = nullptr;
    int menuClicks = 0;
    int hudClicks = 0;
};

// The first click proves that the camera reaches the cell. Without it, an unchanged count during
// the pause could just as well mean a badly placed collider.
TEST_F(PausedPointerTest, WhilePausedOnlyTheInterfaceThatRunsWhilePausedTakesThePointer) {
    click({800, 960});
    ASSERT_EQ(pressesOnCell(), 1) << "the cell is pressed while the game plays";
    rt().create("Pause").add<PausesGame>();
    step();
    click({300, 1600});
    click({300, 300});
    click({800, 960});
    EXPECT_EQ(menuClicks, 1);
    EXPECT_EQ(hudClicks, 0);
    EXPECT_EQ(pressesOnCell(), 1);
}

// A click needs both halves on a control that takes the pointer. The press came while the HUD was
// live, but the release falls in the pause and must not complete it.
TEST_F(PausedPointerTest, AControlPressedBeforeThePauseIsNotClickedByTheReleaseDuringIt) {
    pointer({300, 300}, true);
    step();
    rt().create("Pause").add<PausesGame>();
    step();
    pointer({300, 300}, false);
    step();
    EXPECT_EQ(hudClicks, 0);
}

// The game saw the press, so it is owed a release, although the real one happened during the
// pause. It is delivered on the first frame back and lasts for that frame alone.
TEST_F(PausedPointerTest, APauseInMidDragEndsTheHoldOnTheFirstFrameAfterIt) {
    pointer({800, 960}, true);
    step();
    Object& pause = rt().create("Pause");
    pause.add<PausesGame>();
    step();
    // The player lets go during the pause and clicks the menu, which the game never sees.
    pointer({800, 960}, false);
    step();
    click({300, 1600});
    pause.setActive(false);
    step();
    EXPECT_TRUE(rt().input().pointerWentUp()) << "the game sees its drag end";
    EXPECT_FALSE(rt().input().pointerHeld());
    step();
    EXPECT_FALSE(rt().input().pointerWentUp());
}

// Here the press itself fell in the pause, so the game is owed nothing and sees no release, unlike
// the drag above. The closing handler runs mid-frame, too late to change that frame's paused
// state.
TEST_F(PausedPointerTest, AClickThatEndsThePauseIsTheMenusAloneNotTheGames) {
    Object& pause = rt().create("Pause");
    pause.add<PausesGame>();
    menuButton->get<Button>()->onClick.push_back([&pause] { pause.setActive(false); });
    step();
    pointer({300, 1600}, true);
    step();
    pointer({300, 1600}, false);
    step();
    ASSERT_EQ(menuClicks, 1);
    EXPECT_TRUE(rt().isPaused()) << "the frame of the click is still paused";
    step();
    EXPECT_FALSE(rt().isPaused());
    EXPECT_FALSE(rt().input().pointerWentUp());
}

TEST_F(PauseTest, AFallingBodyHangsInTheAirWhilePaused) {
    Object& ball = *rt().instantiate({"ball", [](Runtime& r, Object*) -> Object& {
                                          Object& b = r.create("ball");
                                          b.transform.localPosition = Vec3(0, 10, 0);
                                          b.add<SphereCollider>().radius = 0.25f;
                                          b.add<Rigidbody>();
                                          return b;
                                      }});
    step(10);
    const float fallen = ball.transform.position().y;
    ASSERT_LT(fallen, 10);
    Object& pause = holder();
    step(60);
    // Compared exactly, because a single simulated step would already lower the ball.
    EXPECT_EQ(ball.transform.position().y, fallen);
    pause.setActive(false);
    step();
    EXPECT_LT(ball.transform.position().y, fallen);
}

// No step() follows the request: the preferences must be clean by the time requestQuit() returns.
TEST_F(PauseTest, AQuitRequestWritesThePreferencesAtOnce) {
    rt().prefs().setInt("coins", 7);
    rt().requestQuit();
    EXPECT_TRUE(rt().isQuitRequested());
    EXPECT_FALSE(rt().prefs().isDirty());
}

} // namespace
