#pragma once

#include <chrono>

namespace engine {

// Where a frame's real delta comes from. The game runs on the steady clock; tests and the
// simulator run on fixed 1/60 s steps, so every run of a script is the same.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Real seconds since the previous tick (the first tick gives one step's worth).
    virtual float tick() = 0;
    // Forget the time that passed while paused, so the game does not leap on resume.
    virtual void resume() {}
};

class FixedStepClock : public FrameClock {
public:
    static constexpr float sixtieth = 1.0f / 60.0f;
    explicit FixedStepClock(float step = sixtieth) : step_(step) {}
    float tick() override { return step_; }

private:
    float step_;
};

class SteadyClock : public FrameClock {
public:
    float tick() override;
    void resume() override { started_ = false; }

private:
    std::chrono::steady_clock::time_point last_;
    bool started_ = false;
};

} // namespace engine
