#pragma once

#include "engine/FrameClock.hpp"
#include "engine/Runtime.hpp"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sim {

inline constexpr float frameStep = engine::FixedStepClock::sixtieth;

// The real scene "Runner" on a runtime with recording backends, stepped at fixed frames.
class Game {
public:
    struct Setup {
        std::filesystem::path contentRoot;
        std::filesystem::path prefsFile;
        std::uint64_t seed = 1;
        std::vector<std::pair<std::string, int>> prefs; // written before the scene starts
        bool noTelemetry = false;                       // the reports go nowhere, as the game's own do
    };

    // Content problems are written to `err`; the game starts anyway, as the front-end does.
    Game(const Setup& setup, std::ostream& err);

    engine::Runtime& runtime() { return runtime_; }
    void frame() { runtime_.frame(clock_.tick()); }

    engine::RecordingHaptics& haptics() { return *haptics_; }
    engine::RecordingTelemetry& telemetry() { return *telemetry_; }
    engine::RecordingUrlOpener& urls() { return *urls_; }

private:
    std::shared_ptr<engine::RecordingHaptics> haptics_ = std::make_shared<engine::RecordingHaptics>();
    std::shared_ptr<engine::RecordingTelemetry> telemetry_ = std::make_shared<engine::RecordingTelemetry>();
    std::shared_ptr<engine::RecordingUrlOpener> urls_ = std::make_shared<engine::RecordingUrlOpener>();
    engine::Runtime runtime_;
    engine::FixedStepClock clock_;
};

} // namespace sim
