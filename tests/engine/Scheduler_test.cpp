/*
 * Runs routines and delayed calls frame by frame and checks when they resume, end, fail or are
 * dropped. The Recorder's steps go to its log as text such as "eof@2", so one string comparison
 * checks both that a step ran and in which frame. Tests start work on a Recorder, advance the
 * runtime with step or stepSeconds, then search that log, the runtime's own log or the scheduler's
 * count of running routines. Frame 0 is the time before the first step, so whatever a start call
 * runs at once is marked "@0".
 */
#include "engine/Runtime.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using testing_support::EngineFixture;

namespace {

// Outlives every Recorder, so it hears a delayed call that should have been dropped.
int pingsHeard = 0;

// Notes each step of its routines with the frame it ran in.
class Recorder : public Component {
public:
    std::vector<std::string> log;
    void note(const std::string& what) {
        log.push_back(what + "@" + std::to_string(runtime().time().frameCount));
    }

    Routine Waits(float gameSeconds) {
        note("begin");
        co_await WaitSeconds{gameSeconds};
        note("after-game");
    }
    Routine WaitsReal(float realSeconds) {
        note("begin-real");
        co_await WaitRealSeconds{realSeconds};
        note("after-real");
    }
    Routine EndOfFrame() {
        note("begin-eof");
        co_await WaitEndOfFrame{};
        note("eof");
    }
    // Takes a pointer so that the condition reads the flag afresh at each check; the flag must
    // outlive the routine.
    Routine UntilFlag(const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        note("flag");
    }
    // Waits two frames, so when started in frame 0 it ends in frame 2.
    Routine Child() {
        co_await WaitNextFrame{};
        co_await WaitNextFrame{};
        note("child-done");
    }
    Routine Parent() {
        co_await startRoutine(Child());
        note("parent-resumed");
    }
    Routine Forever() {
        for (;;) {
            note("tick");
            co_await WaitNextFrame{};
        }
    }
    Routine Throws() {
        co_await WaitNextFrame{};
        throw SetupError("missing child");
    }
    Routine ThrowsAtOnce() {
        note("begin-throw");
        throw SetupError("no target");
        // Never reached, but a function is a coroutine only if its body uses a co_ keyword.
        // Without this line the throw would leave a plain function call before startRoutine was
        // even entered.
        co_await WaitNextFrame{};
    }
    Routine ThrowsInItsCondition() {
        // The return type is spelled out because a lambda that only throws would be deduced to
        // return void, which is no condition.
        co_await WaitUntil{[]() -> bool { throw SetupError("no flag"); }};
        note("after-condition");
    }

    void Ping() {
        ++pingsHeard;
        note("ping");
    }
    std::span<const NamedCall> namedCalls() const override {
        // Static, because the returned span only points at the array and must stay valid after the
        // call.
        static constexpr NamedCall calls[] = {{"Ping", &callMember<&Recorder::Ping>}};
        return calls;
    }

protected:
    void update() override { note("update"); }
};

class SchedulerTest : public EngineFixture {
protected:
    // Creates the Recorder on first use and hands back the same one afterwards, so countOf and has
    // search the log that the test filled.
    Recorder& recorder() {
        if (!recorder_) {
            Object& o = rt().create("recorder");
            recorder_ = &o.add<Recorder>();
        }
        return *recorder_;
    }
    // Matches whole entries, frame number included. Tests that cannot name the exact frame search
    // for a prefix such as "ping" instead.
    int countOf(const std::string& entry) {
        return static_cast<int>(std::count(recorder().log.begin(), recorder().log.end(), entry));
    }
    bool has(const std::string& entry) { return countOf(entry) > 0; }
    Recorder* recorder_ = nullptr;
};

TEST_F(SchedulerTest, FirstSegmentRunsInsideTheStartCall) {
    Recorder& r = recorder();
    r.startRoutine(r.Waits(1));
    // No step has run, so the one entry comes from the code before the first co_await.
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0], "begin@0");
}

// At a scale of 0.1 one game second takes ten real ones. After 1.01 real seconds the real wait is
// over but only about 0.1 game seconds have passed; after 9.91 it is about 0.99, still short;
// after 10.06 it is just over 1.
TEST_F(SchedulerTest, GameTimeWaitStretchesUnderSlowMotionWhileRealTimeWaitDoesNot) {
    Recorder& r = recorder();
    rt().setTimeScale(0.1f);
    r.startRoutine(r.Waits(1));
    r.startRoutine(r.WaitsReal(1));
    stepSeconds(1.01f);
    EXPECT_TRUE(
        std::any_of(r.log.begin(), r.log.end(), [](auto& e) { return e.starts_with("after-real@"); }));
    EXPECT_FALSE(
        std::any_of(r.log.begin(), r.log.end(), [](auto& e) { return e.starts_with("after-game@"); }));
    stepSeconds(8.9f);
    EXPECT_FALSE(
        std::any_of(r.log.begin(), r.log.end(), [](auto& e) { return e.starts_with("after-game@"); }));
    stepSeconds(0.15f);
    EXPECT_TRUE(
        std::any_of(r.log.begin(), r.log.end(), [](auto& e) { return e.starts_with("after-game@"); }));
}

TEST_F(SchedulerTest, ShortGameWaitResumesOnTheNextFrame) {
    Recorder& r = recorder();
    r.startRoutine(r.Waits(0.01f));
    step();
    EXPECT_TRUE(has("after-game@1"));
}

TEST_F(SchedulerTest, EndOfFrameRoutinesRunAfterTheFramesUpdates) {
    Recorder& r = recorder();
    step(); // started, so it updates from now on
    // Drops the first frame's entries so that the indices below count from the start call: log[0]
    // is then "begin-eof@1".
    r.log.clear();
    r.startRoutine(r.EndOfFrame());
    step();
    // Started between frames: it resumes at the end of the next frame, after that frame's update.
    ASSERT_EQ(r.log.size(), 3u);
    EXPECT_EQ(r.log[1], "update@2");
    EXPECT_EQ(r.log[2], "eof@2");
}

TEST_F(SchedulerTest, ConditionIsCheckedOncePerFrameFromTheNextFrame) {
    Recorder& r = recorder();
    // True from the outset, so the missing "flag@0" shows that the start call does not test the
    // condition itself.
    bool flag = true;
    r.startRoutine(r.UntilFlag(&flag));
    EXPECT_FALSE(has("flag@0"));
    step();
    EXPECT_TRUE(has("flag@1"));
}

// Both routines begin in frame 0 and the child's two waits end in frame 2. The parent must resume
// in that same frame, not one later.
TEST_F(SchedulerTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    Recorder& r = recorder();
    r.startRoutine(r.Parent());
    step(3);
    EXPECT_TRUE(has("child-done@2"));
    EXPECT_TRUE(has("parent-resumed@2"));
}

TEST_F(SchedulerTest, SeveralRoutinesOfOneOwnerRunSideBySide) {
    Recorder& r = recorder();
    // Two calls make two independent coroutines of the same function, so each frame must note
    // "tick" twice.
    r.startRoutine(r.Forever());
    r.startRoutine(r.Forever());
    step(2);
    EXPECT_EQ(countOf("tick@1"), 2);
    EXPECT_EQ(countOf("tick@2"), 2);
}

TEST_F(SchedulerTest, RoutineEndsWhenItsObjectIsDeactivatedOrDestroyed) {
    Recorder& r = recorder();
    r.startRoutine(r.Forever());
    step();
    // Switched off and on again with no frame in between: the deactivation itself ends the
    // routine, and activating the object does not bring it back.
    r.object().setActive(false);
    r.object().setActive(true);
    step(2);
    EXPECT_FALSE(has("tick@2"));
    EXPECT_EQ(rt().scheduler().runningCount(), 0u);

    Object& other = rt().create("other");
    auto& second = other.add<Recorder>();
    second.startRoutine(second.Forever());
    // Destroyed before its routine has seen a single frame; after the next step nothing may be
    // left running.
    rt().destroy(other);
    step();
    EXPECT_EQ(rt().scheduler().runningCount(), 0u);
}

TEST_F(SchedulerTest, AnExceptionAbandonsOnlyThatRoutine) {
    Recorder& r = recorder();
    // Started first and throwing in frame 1, so the tick in frame 2 shows that the other routine
    // outlived the failure.
    r.startRoutine(r.Throws());
    r.startRoutine(r.Forever());
    step(2);
    EXPECT_TRUE(has("tick@2"));
    const auto& lines = rt().log().recent();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](auto& l) { return l.find("missing child") != std::string::npos; }));
}

// Covers the three places a routine can fail: in its first segment inside startRoutine, in a
// segment resumed later, and in the condition it waits on. The first must not throw out of the
// start call, or the remaining routines would never start.
TEST_F(SchedulerTest, ARoutineFailingAnywhereIsLoggedOnceAndEndsAlone) {
    Recorder& r = recorder();
    r.startRoutine(r.ThrowsAtOnce());
    r.startRoutine(r.Throws());
    r.startRoutine(r.ThrowsInItsCondition());
    r.startRoutine(r.Forever());
    step(3);
    EXPECT_TRUE(has("tick@3"));
    EXPECT_FALSE(has("after-condition@1"));
    // Of the four routines only Forever is left.
    EXPECT_EQ(rt().scheduler().runningCount(), 1u);
    const auto& lines = rt().log().recent();
    for (const char* expected :
         {"routine of recorder abandoned: no target", "routine abandoned: missing child",
          "routine condition abandoned: no flag"}) {
        // Compares the end of the line, so text in front of the message does not matter. A count
        // of exactly 1 also catches a failure that is logged again in later frames.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.ends_with(expected); }),
                  1)
            << expected;
    }
}

// The call is due at 0.5: not yet made after 0.45 seconds, made by 0.55, and then no longer
// pending.
TEST_F(SchedulerTest, DelayedCallRunsAfterItsGameTimeDelayAndCanBeCancelled) {
    Recorder& r = recorder();
    r.invoke("Ping", 0.5f);
    EXPECT_TRUE(r.isInvoking("Ping"));
    stepSeconds(0.45f);
    EXPECT_FALSE(std::any_of(r.log.begin(), r.log.end(), [](auto& e) { return e.starts_with("ping"); }));
    stepSeconds(0.1f);
    EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(), [](auto& e) { return e.starts_with("ping"); }));
    EXPECT_FALSE(r.isInvoking("Ping"));

    // The ping already noted would otherwise fail the last check, which expects none after the
    // cancel.
    r.log.clear();
    r.invoke("Ping", 0.1f);
    r.cancelInvoke("Ping");
    stepSeconds(0.5f);
    EXPECT_FALSE(std::any_of(r.log.begin(), r.log.end(), [](auto& e) { return e.starts_with("ping"); }));
}

// Even a zero delay must not run the call inside invoke. The first step was frame 1, so the ping
// belongs to frame 2.
TEST_F(SchedulerTest, DelayedCallWithNoDelayWaitsForALaterFrame) {
    Recorder& r = recorder();
    step();
    r.invoke("Ping", 0);
    EXPECT_FALSE(std::any_of(r.log.begin(), r.log.end(), [](auto& e) { return e.starts_with("ping"); }));
    step();
    EXPECT_TRUE(has("ping@2"));
}

// First due at 0.5 and then every 0.5, so 1.6 seconds hold the calls at 0.5, 1.0 and 1.5. The
// further second would include the one at 2.0 if cancelling had failed.
TEST_F(SchedulerTest, RepeatingCallRunsAtItsRateUntilCancelled) {
    Recorder& r = recorder();
    r.invokeRepeating("Ping", 0.5f, 0.5f);
    stepSeconds(1.6f);
    EXPECT_EQ(std::count_if(r.log.begin(), r.log.end(), [](auto& e) { return e.starts_with("ping"); }), 3);
    r.cancelInvoke("Ping");
    stepSeconds(1);
    EXPECT_EQ(std::count_if(r.log.begin(), r.log.end(), [](auto& e) { return e.starts_with("ping"); }), 3);
}

TEST_F(SchedulerTest, DelayedCallIsDroppedWithItsComponent) {
    struct Case {
        const char* name;
        std::function<void(Runtime&, Recorder&)> destroy;
    };
    const Case cases[] = {
        {"its object", [](Runtime& r, Recorder& owner) { r.destroy(owner.object()); }},
        {"its object's parent", [](Runtime& r, Recorder& owner) { r.destroy(*owner.object().parent()); }},
        {"the component alone", [](Runtime& r, Recorder& owner) { r.destroy(owner); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pingsHeard = 0;
        rt().log().clearRecent();
        Object& holder = rt().create("holder");
        // Tells afterwards whether the case destroyed the holder too, as destroying the parent
        // does.
        Ref<Object> holderLeft(holder);
        Recorder& owner = rt().create("recorder", &holder).add<Recorder>();
        owner.invoke("Ping", 0.1f);
        // Both kinds of delayed call are pending when the owner goes, and the 0.5 seconds stepped
        // below would be enough for either to run.
        owner.invokeRepeating("Ping", 0.2f, 0.1f);
        c.destroy(rt(), owner);
        stepSeconds(0.5f);
        EXPECT_EQ(pingsHeard, 0);
        // A call that reached its dead owner would be abandoned with a logged missing reference.
        const auto& lines = rt().log().recent();
        EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.find("Ping") != std::string::npos; }));
        // The other two cases leave the holder behind, so it is removed here before the next case
        // creates its own.
        if (holderLeft)
            rt().destroy(*holderLeft);
        step();
    }
}

TEST_F(SchedulerTest, UnknownDelayedCallNameIsASetupError) {
    Recorder& r = recorder();
    // No step is made: the name is looked up when the call is requested, so a misspelt one fails
    // there and not when the delay ends.
    EXPECT_THROW(r.invoke("Pong", 1), SetupError);
}

} // namespace
