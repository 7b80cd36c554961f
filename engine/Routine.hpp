#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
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
// Checked once per frame, from the next frame on. GCC 12 destroys some temporaries of a co_await
// expression twice, which is harmless only for trivially destructible ones; so the wait holds its
// condition through a bare pointer that the co_await hands to the scheduler, and the condition
// itself may capture only `this`, references (the routine's own parameters and locals live as
// long as it waits) and plain values, never a Ref or a string by value.
struct WaitUntil {
    template <class F>
    WaitUntil(F&& condition) : condition(new std::function<bool()>(std::forward<F>(condition))) {
        static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                      "a WaitUntil condition may capture only this, references and plain values "
                      "(capture a Ref by reference: [&])");
    }
    std::function<bool()>* condition;
};

struct RoutineState {
    enum class Wait { None, GameTime, RealTime, EndOfFrame, NextFrame, Until, Routine };
    Runtime* runtime = nullptr;
    Wait wait = Wait::None;
    double until = 0;
    long frame = 0;     // frame in which the routine suspended
    long endSerial = 0; // end-of-frame pass count when it suspended
    std::function<bool()> condition;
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

    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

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
