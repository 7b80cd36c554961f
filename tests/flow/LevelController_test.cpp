/*
 * Follows the level counters from saved preferences through play, win, loss and restart, and back
 * into a reloaded scene. A test writes the preferences first, then loads the "Runner" scene, whose
 * new controller reads them at start. Methods that move on save what they change and request a
 * load, which a later step carries out, leaving a fresh controller behind the static _instance.
 * isGameOver decides which calls are accepted: the result screens' buttons need it set, the pause
 * menu's restart needs it clear.
 */
#include "content/SavedValues.hpp"
#include "feedback/EventManager.hpp"
#include "feedback/PublisherKit.hpp"
#include "flow/LevelController.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace {

using testing_support::EngineFixture;

// A scene "Runner" that holds only the level controller, so each reload brings a fresh one.
class LevelControllerTest : public EngineFixture {
protected:
    void load() {
        rt().registerScene("Runner",
                           [](engine::Runtime& r) { r.create("LevelController").add<LevelController>(); });
        rt().loadSceneNow("Runner");
        step();
    }
    // Looks the static up on each call, so after a reload it yields the new controller. A
    // reference kept from before the reload would dangle.
    LevelController& controller() { return *LevelController::_instance; }
    // A result of -1 means the key was never saved, as the counters used here start at 1.
    int pref(const char* key) { return rt().prefs().getInt(key, -1); }
    // Waits for the load counter to rise, for at most 600 frames, then runs one more frame so that
    // the new scene's controller has started and read the preferences.
    void stepUntilReload() {
        long loads = rt().sceneLoads();
        stepUntil([&] { return rt().sceneLoads() > loads; }, 600);
        step();
    }
};

TEST_F(LevelControllerTest, FirstStartWithoutSavedProgressPlaysLevelOneFileOneFirstAttempt) {
    load();
    EXPECT_EQ(controller().level, 1);
    EXPECT_EQ(controller().levelID, 1);
    EXPECT_EQ(controller().attempts, 1);
    EXPECT_FALSE(controller().isGameOver);
}

TEST_F(LevelControllerTest, ReadsTheSavedProgressAndHidesTheKitOverlayWhenItStarts) {
    rt().prefs().setInt("LEVEL", 7);
    rt().prefs().setInt("LEVELID", 3);
    rt().prefs().setInt("ATTEMPTS", 2);
    load();
    EXPECT_EQ(controller().GetLevel(), 7);
    EXPECT_EQ(controller().GetLevelID(), 3);
    EXPECT_EQ(controller().GetAttempts(), 2);
    // Stops the test here if nothing was sent, since back() on an empty list is undefined.
    ASSERT_FALSE(telemetry->sent.empty());
    EXPECT_EQ(telemetry->sent.back().service, publisher_kit::service);
    EXPECT_EQ(telemetry->sent.back().event["type"], "hideDebugOverlay");
}

TEST_F(LevelControllerTest, NextLevelSavesBothCountersOneHigherAndReloadsToAFreshController) {
    rt().prefs().setInt("LEVEL", 7);
    rt().prefs().setInt("LEVELID", 7);
    rt().prefs().setInt("ATTEMPTS", 1);
    load();
    controller().isGameOver = true;
    // A Ref turns false once its object is destroyed, which makes it possible to ask about the old
    // controller after the reload. A raw pointer could not tell.
    engine::Ref<LevelController> before = LevelController::_instance;
    controller().invoke("NextLevel", 3);
    // The call is due at 3 s, so at 2.9 s the saved level must still be 7.
    stepSeconds(2.9f);
    EXPECT_EQ(pref("LEVEL"), 7);
    stepUntilReload();
    EXPECT_EQ(pref("LEVEL"), 8);
    EXPECT_EQ(pref("LEVELID"), 8);
    EXPECT_EQ(pref("ATTEMPTS"), 1) << "the win already saved the attempt";
    ASSERT_TRUE(LevelController::_instance);
    EXPECT_FALSE(before) << "the previous scene's controller went with it";
    EXPECT_EQ(controller().level, 8);
    EXPECT_FALSE(controller().isGameOver);
}

TEST_F(LevelControllerTest, PastTheLargestLevelNumberTheCountersStay) {
    rt().prefs().setInt("LEVEL", INT_MAX);
    rt().prefs().setInt("LEVELID", INT_MAX);
    load();
    // INT_MAX + 1 would overflow a signed int, which is undefined behaviour in C++, so the
    // counters must be held before the addition.
    controller().NextLevel();
    EXPECT_EQ(pref("LEVEL"), INT_MAX);
    EXPECT_EQ(pref("LEVELID"), INT_MAX);
    EXPECT_EQ(controller().level, INT_MAX);
}

TEST_F(LevelControllerTest, PastTheGamesLastLevelNumberTheSavedLevelStays) {
    // Puts the game's own limits on the stored values. LEVEL already sits at 1'000'000 and stays,
    // while LEVELID goes from 999'999 up to that same number.
    content::limitSavedValues(rt().prefs());
    rt().prefs().setInt("LEVEL", 1'000'000);
    rt().prefs().setInt("LEVELID", 999'999);
    load();
    controller().NextLevel();
    step();
    EXPECT_EQ(pref("LEVEL"), 1'000'000) << "never a number the next start would refuse";
    EXPECT_EQ(pref("LEVELID"), 1'000'000);
    EXPECT_EQ(controller().level, 1'000'000);
}

TEST_F(LevelControllerTest, RestartLevelKeepsLevelAndFileAndReloads) {
    rt().prefs().setInt("LEVEL", 4);
    rt().prefs().setInt("LEVELID", 2);
    load();
    controller().RestartLevel();
    // The restart merely requests the load; the old scene is still there until the next step.
    EXPECT_TRUE(rt().isSceneLoadPending());
    step();
    EXPECT_EQ(pref("LEVEL"), 4);
    EXPECT_EQ(pref("LEVELID"), 2);
    EXPECT_EQ(controller().level, 4);
}

TEST_F(LevelControllerTest, UpdateLevelSavesOnlyTheLevelNumber) {
    load();
    controller().UpdateLevel(12);
    step();
    EXPECT_EQ(controller().level, 12);
    EXPECT_EQ(pref("LEVEL"), 12);
    // The file number was never written, so the default comes back. The new level number also
    // takes effect without a reload.
    EXPECT_EQ(pref("LEVELID"), -1);
    EXPECT_FALSE(rt().isSceneLoadPending());
}

TEST_F(LevelControllerTest, ASecondControllerInTheSameSceneRemovesItself) {
    load();
    const LevelController* first = &controller();
    // The check for an existing controller happens in the first frame, so one step is enough for
    // the newcomer to disappear while the static stays put.
    rt().create("Second").add<LevelController>();
    step();
    EXPECT_EQ(&controller(), first);
    EXPECT_EQ(rt().find("Second"), nullptr);
}

// The screens' buttons skip the wait; the delayed call that would have come later is dropped,
// even when it falls due in the very frame of the press.
TEST_F(LevelControllerTest, AScreenButtonLoadsOnceEvenWhenTheDelayedCallIsDueInTheSameFrame) {
    struct Case {
        const char* name;
        // The method name handed to invoke, which finds the method by this string.
        const char* delayedCall;
        bool retry;
        int expectedLevel;
    };
    for (const Case& c : {Case{"continue", "NextLevel", false, 6}, Case{"retry", "RestartLevel", true, 5}}) {
        SCOPED_TRACE(c.name);
        // Written before load(), because the controller reads its counters when it starts. This
        // also undoes what the previous case saved.
        rt().prefs().setInt("LEVEL", 5);
        rt().prefs().setInt("LEVELID", 5);
        load();
        controller().isGameOver = true;
        // A delay of 0 makes the call due in the next frame, the same one in which the button's
        // load is carried out.
        controller().invoke(c.delayedCall, 0);
        c.retry ? controller().RetryLevel() : controller().ContinueToNextLevel();
        // A second press must change nothing: continuing twice from level 5 gives 6, not 7.
        c.retry ? controller().RetryLevel() : controller().ContinueToNextLevel();
        stepUntilReload();
        EXPECT_EQ(pref("LEVEL"), c.expectedLevel);
        EXPECT_EQ(controller().level, c.expectedLevel);
        // Ten more frames give a leftover delayed call the time to run and raise the level again,
        // if it had survived.
        step(10);
        EXPECT_EQ(pref("LEVEL"), c.expectedLevel);
    }
}

TEST_F(LevelControllerTest, ScreenButtonsDoNothingWhileTheLevelIsStillPlayed) {
    load();
    controller().ContinueToNextLevel();
    controller().RetryLevel();
    EXPECT_FALSE(rt().isSceneLoadPending());
}

// The pause menu's restart: the same level again as a retry of this attempt, reported with the
// restart event; the attempt number is the loss's to raise, not the restart's.
TEST_F(LevelControllerTest, ARestartFromThePauseMenuReloadsTheLevelAsARetryWithoutAnAttempt) {
    rt().prefs().setInt("LEVEL", 5);
    rt().prefs().setInt("LEVELID", 2);
    rt().prefs().setInt("ATTEMPTS", 3);
    // Replaces the fixture's plain scene, because the restart event is sent through an
    // EventManager.
    rt().registerScene("Runner", [](engine::Runtime& r) {
        r.create("LevelController").add<LevelController>();
        r.create("EventManager").add<EventManager>();
    });
    rt().loadSceneNow("Runner");
    step();
    // Drops whatever was sent at start, so the list read below holds what the restart and the
    // reload caused.
    telemetry->sent.clear();
    controller().RestartAttempt();
    controller().RestartAttempt();
    stepUntilReload();
    // One load is the loadSceneNow above, the other the restart.
    EXPECT_EQ(rt().sceneLoads(), 2) << "two presses load once";
    EXPECT_EQ(pref("LEVEL"), 5);
    EXPECT_EQ(pref("LEVELID"), 2);
    EXPECT_EQ(pref("ATTEMPTS"), 3);
    EXPECT_EQ(controller().attempts, 3);
    std::vector<std::string> designEvents;
    // value() returns the given default where a message lacks the field, so messages of another
    // shape are skipped without an exception.
    for (const auto& sent : telemetry->sent)
        if (sent.event.value("type", "") == "design")
            designEvents.push_back(sent.event.value("event", ""));
    // The number is the level, 5, and not the file number, 2; the two differ here so that a mix-up
    // would show.
    EXPECT_EQ(designEvents, std::vector<std::string>{"Level_Skipped:5"});
}

TEST_F(LevelControllerTest, NoRestartFromThePauseMenuOnceTheLevelIsWonOrLost) {
    load();
    controller().isGameOver = true;
    controller().RestartAttempt();
    EXPECT_FALSE(rt().isSceneLoadPending());
}

} // namespace
