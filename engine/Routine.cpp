/*
 * Records what a coroutine waits for in its shared RoutineState; await_transform calls arm at each
 * co_await, before the suspension.
 */
#include "engine/Routine.hpp"

#include "engine/Runtime.hpp"

namespace engine {

namespace {
void suspendNow(RoutineState& state, RoutineState::Wait wait) {
    state.wait = wait;
    state.frame = state.runtime->time().frameCount;
    state.endSerial = state.runtime->scheduler().endOfFrameSerial();
}
} // namespace

void Routine::arm(RoutineState& state, const WaitSeconds& w) {
    suspendNow(state, RoutineState::Wait::GameTime);
    // An absolute game time: at time 10, waiting 2 seconds gives 12, reached after 4 real seconds
    // at timeScale 0.5.
    state.until = state.runtime->time().time + w.seconds;
}

void Routine::arm(RoutineState& state, const WaitRealSeconds& w) {
    suspendNow(state, RoutineState::Wait::RealTime);
    // This clock ignores timeScale but stands still while the game is paused.
    state.until = state.runtime->time().unscaledTime + w.seconds;
}

void Routine::arm(RoutineState& state, const WaitEndOfFrame&) {
    suspendNow(state, RoutineState::Wait::EndOfFrame);
}

void Routine::arm(RoutineState& state, const WaitNextFrame&) {
    suspendNow(state, RoutineState::Wait::NextFrame);
}

void Routine::arm(RoutineState& state, const WaitUntil& w) {
    suspendNow(state, RoutineState::Wait::Until);
    state.condition = w.condition;
}

void Routine::arm(RoutineState& state, const RoutineHandle& w) {
    suspendNow(state, RoutineState::Wait::Routine);
    // Shared ownership keeps the awaited state alive; an empty handle stores null.
    state.awaited = w.state();
}

} // namespace engine
