#pragma once

#include "engine/PoolMemory.hpp"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <type_traits>

namespace engine {

class Runtime;

// What a timed routine can wait for. Every wait names its clock.
struct WaitSeconds {
    float seconds; // game time: stretches under slow motion
};
struct WaitRealSeconds {
    float seconds; // unscaled real time: slow motion does not stretch it
};
struct WaitEndOfFrame {};
struct WaitNextFrame {};

// A wait's condition, held by value in a small buffer. GCC 12 destroys some temporaries of a
// co_await expression twice, which is harmless only for trivially destructible ones, so nothing
// here owns memory: the condition itself must be trivially copyable, which allows it to capture
// only `this`, references (the routine's own parameters and locals live as long as it waits) and
// plain values, never a Ref or a string by value. Copies are plain byte copies; a wait that is
// made and never awaited leaves nothing behind.
class WaitCondition {
public:
    static constexpr std::size_t capacity = 4 * sizeof(void*);

    WaitCondition() = default;
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, WaitCondition>) WaitCondition(F&& condition) {
        using Stored = std::decay_t<F>;
        static_assert(std::is_trivially_copyable_v<Stored>,
                      "a WaitUntil condition may capture only this, references and plain values "
                      "(capture a Ref by reference: [&])");
        static_assert(sizeof(Stored) <= capacity && alignof(Stored) <= alignof(std::max_align_t),
                      "a WaitUntil condition may capture at most four pointers' worth of values");
        static_assert(std::is_invocable_r_v<bool, const Stored&>, "a WaitUntil condition returns bool");
        ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(condition));
        check_ = [](const void* storage) { return (*std::launder(static_cast<const Stored*>(storage)))(); };
    }

    explicit operator bool() const { return check_ != nullptr; }
    bool operator()() const { return check_(storage_); }

private:
    alignas(std::max_align_t) unsigned char storage_[capacity] = {};
    bool (*check_)(const void*) = nullptr;
};

// Checked once per frame, from the next frame on.
struct WaitUntil {
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, WaitUntil>) WaitUntil(F&& check)
        : condition(std::forward<F>(check)) {}
    WaitCondition condition;
};
static_assert(std::is_trivially_copyable_v<WaitUntil> && std::is_trivially_destructible_v<WaitUntil>);

struct RoutineState {
    enum class Wait { None, GameTime, RealTime, EndOfFrame, NextFrame, Until, Routine };
    Runtime* runtime = nullptr;
    Wait wait = Wait::None;
    double until = 0;
    long frame = 0;     // frame in which the routine suspended
    long endSerial = 0; // end-of-frame pass count when it suspended
    WaitCondition condition;
    std::shared_ptr<RoutineState> awaited;
    bool done = false;
    bool stopped = false;
    std::exception_ptr error;
};

// Handle to a started routine; awaiting it inside another routine waits until it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool isRunning() const { return state_ && !state_->done && !state_->stopped; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

// A timed routine: a C++20 coroutine owned by a component. Create one by calling a member function
// returning Routine, then hand it to Component::startRoutine, which runs its first segment at once,
// inside the call. Take parameters by value: the routine outlives the caller's frame.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Awaiter;

    // The frame and its shared state come from the pool: routines start and end all through play.
    struct promise_type {
        std::shared_ptr<RoutineState> state =
            std::allocate_shared<RoutineState>(PoolAllocator<RoutineState>());

        static void* operator new(std::size_t size) { return pool::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { pool::release(frame, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { state->done = true; }
        void unhandled_exception() {
            state->error = std::current_exception();
            state->done = true;
        }

        // The wait is recorded here, before suspending, so the awaiter carries no data: GCC 12
        // destroys some temporaries of a co_await expression twice, which is harmless only for
        // trivially destructible ones.
        template <class W> Awaiter await_transform(W&& wait) {
            arm(*state, std::forward<W>(wait));
            return {};
        }
    };

    struct Awaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    static void arm(RoutineState& state, const WaitSeconds& w);
    static void arm(RoutineState& state, const WaitRealSeconds& w);
    static void arm(RoutineState& state, const WaitEndOfFrame& w);
    static void arm(RoutineState& state, const WaitNextFrame& w);
    static void arm(RoutineState& state, const WaitUntil& w);
    static void arm(RoutineState& state, const RoutineHandle& w);

    Handle handle_;
};

} // namespace engine
