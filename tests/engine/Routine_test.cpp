/*
 * Exercises routines that wait on a condition, checking when they resume and that an abandoned
 * wait is cleaned up. The fixture steps the runtime frame by frame, and a Waiter's passed counter
 * shows how far its routine got. Waits are ended in different ways, while runningCount() tells
 * whether the scheduler still holds the routine.
 */
#include "engine/Routine.hpp"
#include "engine/Runtime.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using testing_support::EngineFixture;

namespace {

// Waits on conditions; the sanitizer build checks that none of them is left behind on the heap.
class Waiter : public Component {
public:
    int passed = 0;

    Routine UntilFlag(const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        ++passed;
    }
    // The condition keeps its captured values: here a pointer and two numbers.
    Routine UntilCount(const int* count, int from, int step) {
        const auto reached = [count, from, step] { return *count >= from + step; };
        co_await WaitUntil{reached};
        ++passed;
        // The condition already holds here, yet this wait suspends until the next frame's check,
        // so one frame adds only one to passed.
        co_await WaitUntil{reached};
        ++passed;
    }
    // Makes a wait, then leaves without awaiting it.
    Routine LeavesBeforeAwaiting(const bool* flag) {
        WaitUntil unused{[flag] { return *flag; }};
        (void)unused;
        co_await WaitNextFrame{};
        ++passed;
    }
};

class RoutineTest : public EngineFixture {
protected:
    Waiter& waiter() { return rt().create("waiter").add<Waiter>(); }
};

TEST_F(RoutineTest, ConditionKeepsItsCapturedValuesAcrossFrames) {
    Waiter& w = waiter();
    int count = 0;
    w.startRoutine(w.UntilCount(&count, 3, 2));
    // From 3 with step 2 the condition needs a count of at least 5, so three frames at 0 leave
    // passed at 0.
    step(3);
    EXPECT_EQ(w.passed, 0);
    count = 5;
    step();
    EXPECT_EQ(w.passed, 1);
    step();
    EXPECT_EQ(w.passed, 2) << "a second wait on the same condition is checked from the next frame";
}

TEST_F(RoutineTest, AWaitNeverAwaitedLeavesNothingBehind) {
    {
        WaitUntil never{[] { return true; }};
        (void)never;
    }
    Waiter& w = waiter();
    bool flag = false;
    w.startRoutine(w.LeavesBeforeAwaiting(&flag));
    step();
    EXPECT_EQ(w.passed, 1);
}

TEST_F(RoutineTest, AWaitWhoseRoutineEndsWhileWaitingLeavesNothingBehind) {
    bool flag = false;
    struct Case {
        const char* name;
        std::function<void(Runtime&, Waiter&)> end;
    };
    const Case cases[] = {
        {"routine stopped", [](Runtime&, Waiter& w) { w.stopAllRoutines(); }},
        {"object deactivated", [](Runtime&, Waiter& w) { w.object().setActive(false); }},
        {"owner destroyed", [](Runtime& r, Waiter& w) { r.destroy(w); }},
        {"object destroyed", [](Runtime& r, Waiter& w) { r.destroy(w.object()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Waiter& w = waiter();
        Ref<Waiter> alive(w);
        w.startRoutine(w.UntilFlag(&flag));
        step();
        ASSERT_EQ(rt().scheduler().runningCount(), 1u);
        c.end(rt(), w);
        // Destruction takes effect at the end of a frame, so the count is read only after this
        // step.
        step();
        EXPECT_EQ(rt().scheduler().runningCount(), 0u);
        // Meeting the condition now would resume a routine that had been left behind, and passed
        // would show it.
        flag = true;
        step();
        // Absent in the cases that destroy the component or its object.
        if (alive) {
            EXPECT_EQ(alive->passed, 0);
        }
        flag = false;
    }
}

TEST_F(RoutineTest, AWaitPendingWhenTheRuntimeEndsLeavesNothingBehind) {
    Waiter& w = waiter();
    bool flag = false;
    w.startRoutine(w.UntilFlag(&flag));
    step();
    // The test stops with the wait still held, so it is the end of the runtime that has to release
    // it.
    EXPECT_EQ(rt().scheduler().runningCount(), 1u);
}

} // namespace
