#pragma once

#include "engine/FrameClock.hpp"
#include "engine/Runtime.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

inline constexpr float frameStep = engine::FixedStepClock::sixtieth;

// A runtime with preferences in a temp folder, recording backends and fixed 1/60 s frames.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();

    engine::Runtime& rt() { return *runtime_; }
    // Makes a new runtime on the same preferences folder, as a restart of the game would.
    void restart();
    void step(int frames = 1);
    // Steps whole frames until `seconds` of real time have passed.
    void stepSeconds(float seconds);
    // Steps until the condition holds; fails the test after maxFrames.
    bool stepUntil(const std::function<bool()>& condition, int maxFrames = 3600);

    // Pointer in screen pixels (origin bottom left) for the next frame.
    void pointer(engine::Vec2 screen, bool pressed) { rt().input().queuePointer(screen, pressed); }
    // Presses and releases the centre of an interface object, a frame each, as a player's tap.
    void tap(engine::Object& target);

    std::filesystem::path prefsFile() const { return dir_.path() / "prefs.json"; }
    const TempDir& dir() const { return dir_; }

    std::shared_ptr<engine::RecordingHaptics> haptics = std::make_shared<engine::RecordingHaptics>();
    std::shared_ptr<engine::RecordingTelemetry> telemetry = std::make_shared<engine::RecordingTelemetry>();
    std::shared_ptr<engine::RecordingUrlOpener> urls = std::make_shared<engine::RecordingUrlOpener>();

private:
    void makeRuntime();
    TempDir dir_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::FixedStepClock clock_;
};

} // namespace testing_support
