#include "engine/Scheduler.hpp"

#include "engine/Runtime.hpp"

#include <algorithm>
#include <optional>

namespace engine {

namespace {
// Float frame deltas add up with rounding error; a wait of 0.2 s must not slip a frame for it.
constexpr double timeEpsilon = 1e-6;

// What a routine threw, as a line for the log; the routine holds no error after.
std::string takeError(RoutineState& state) {
    std::string why = "unknown error";
    try {
        std::rethrow_exception(state.error);
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
    }
    state.error = nullptr;
    return why;
}
} // namespace

Scheduler::~Scheduler() {
    for (auto& r : routines_)
        r.handle.destroy();
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.release();
    if (!handle)
        return {};
    auto state = handle.promise().state;
    state->runtime = &runtime_;
    if (!owner.isAlive() || !owner.object().activeInHierarchy()) {
        runtime_.log().error("a routine of " + owner.object().name +
                             " was not started: its object is inactive");
        handle.destroy();
        return {};
    }
    routines_.push_back({handle, state, Ref<Component>(&owner), &owner});
    Runtime::ClockScope clock(runtime_, owner.object());
    handle.resume();
    if (state->error)
        runtime_.log().error("routine of " + owner.object().name + " abandoned: " + takeError(*state));
    return RoutineHandle(state);
}

void Scheduler::stopAll(const Component& owner) {
    for (auto& r : routines_)
        if (r.ownerAddress == &owner)
            r.state->stopped = true;
}

std::size_t Scheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const Active& r) {
        return !r.state->done && !r.state->stopped;
    }));
}

bool Scheduler::isReady(const RoutineState& s, const Object& owner, bool endOfFrame) const {
    const Time& t = runtime_.clockOf(owner);
    if (endOfFrame)
        return s.wait == RoutineState::Wait::EndOfFrame && s.endSerial < endSerial_;
    bool laterFrame = t.frameCount > s.frame;
    switch (s.wait) {
    case RoutineState::Wait::GameTime:
        return laterFrame && t.time + timeEpsilon >= s.until;
    case RoutineState::Wait::RealTime:
        return laterFrame && t.unscaledTime + timeEpsilon >= s.until;
    case RoutineState::Wait::NextFrame:
        return laterFrame;
    case RoutineState::Wait::Until:
        return laterFrame && s.condition && s.condition();
    case RoutineState::Wait::Routine:
        return !s.awaited || s.awaited->done || s.awaited->stopped;
    case RoutineState::Wait::EndOfFrame:
    case RoutineState::Wait::None:
        return false;
    }
    return false;
}

void Scheduler::resume(std::size_t index) {
    Active entry = routines_[index]; // copy: the list may grow while the routine runs
    {
        Runtime::ClockScope clock(runtime_, entry.owner->object());
        entry.handle.resume();
    }
    if (entry.state->error)
        runtime_.log().error("routine abandoned: " + takeError(*entry.state));
    if (!entry.state->done)
        return;
    // A routine that awaited this one goes on in the same frame, as if the call had returned.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& waiter = *routines_[i].state;
        if (!waiter.done && !waiter.stopped && waiter.wait == RoutineState::Wait::Routine &&
            waiter.awaited == entry.state && routines_[i].owner)
            resume(i);
    }
}

void Scheduler::resumeRoutines() {
    resumeReady(false);
}

void Scheduler::resumeEndOfFrame() {
    ++endSerial_;
    resumeReady(true);
}

void Scheduler::resumeReady(bool endOfFrame) {
    // Routines started during the pass wait for the next one.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& s = *routines_[i].state;
        if (s.done || s.stopped)
            continue;
        if (!routines_[i].owner) {
            s.stopped = true;
            continue;
        }
        const Object& owner = routines_[i].owner->object();
        if (!runtime_.runsNow(owner))
            continue;
        bool ready = false;
        if (!runtime_.guarded("routine condition", [&] { ready = isReady(s, owner, endOfFrame); }))
            s.stopped = true;
        if (ready)
            resume(i);
    }
    reap();
}

void Scheduler::reap() {
    std::erase_if(routines_, [](Active& r) {
        if (!r.state->done && !r.state->stopped)
            return false;
        r.state->stopped = r.state->stopped || !r.state->done;
        r.handle.destroy();
        return true;
    });
}

void Scheduler::invoke(Component& owner, std::string_view name, float delay, float repeatRate) {
    const NamedCall* found = nullptr;
    for (const NamedCall& call : owner.namedCalls())
        if (call.name == name)
            found = &call;
    if (!found)
        throw SetupError("no operation named \"" + std::string(name) + "\" on " + owner.object().name);
    const Time& t = runtime_.clockOf(owner.object());
    delayed_.push_back({Ref<Component>(&owner), &owner, found, t.time + std::max(0.0f, delay), repeatRate,
                        t.frameCount, false});
}

void Scheduler::cancel(const Component& owner, std::string_view name) {
    for (auto& d : delayed_)
        if (d.ownerAddress == &owner && d.call->name == name)
            d.cancelled = true;
}

void Scheduler::cancelAll(const Component& owner) {
    for (auto& d : delayed_)
        if (d.ownerAddress == &owner)
            d.cancelled = true;
}

bool Scheduler::isPending(const Component& owner, std::string_view name) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const Delayed& d) {
        return !d.cancelled && d.ownerAddress == &owner && d.owner && d.call->name == name;
    });
}

void Scheduler::runDelayedCalls() {
    for (;;) {
        // Earliest due first; calls scheduled during this pass wait for a later frame. The calls of
        // objects that run while paused are due on their own clock, which runs ahead of the game's
        // once the game has been paused, so "earliest" is taken in the time left to wait.
        Delayed* next = nullptr;
        double nextLeft = 0;
        for (auto& d : delayed_) {
            const Object* owner = d.owner ? &d.owner->object() : nullptr;
            if (d.cancelled || (owner && !runtime_.runsNow(*owner)))
                continue;
            const Time& t = owner ? runtime_.clockOf(*owner) : runtime_.gameTime();
            const double left = d.due - t.time;
            if (d.frame >= t.frameCount || left > timeEpsilon)
                continue;
            if (!next || left < nextLeft) {
                next = &d;
                nextLeft = left;
            }
        }
        if (!next)
            break;
        // Destroying the owner cancels its calls; a call that missed that still goes through a
        // Ref, so it is abandoned and logged, never made on freed memory.
        Ref<Component> owner = next->owner;
        const NamedCall* call = next->call;
        if (next->repeat > 0) {
            next->due += next->repeat;
            next->frame = runtime_.time().frameCount;
        } else {
            next->cancelled = true;
        }
        std::optional<Runtime::ClockScope> clock;
        if (owner)
            clock.emplace(runtime_, owner->object());
        runtime_.guarded(call->name.data(), [&] { call->call(*owner); });
    }
    std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled; });
}

} // namespace engine
