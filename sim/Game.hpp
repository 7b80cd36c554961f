#pragma once

#include "engine/FrameClock.hpp"
#include "engine/PlaySession.hpp"
#include "engine/Runtime.hpp"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

inline constexpr float frameStep = engine::FixedStepClock::sixtieth;
// The view the simulator plays in, in pixels; a pointer position is a pixel of it.
inline constexpr engine::Vec2 simulatorView{540, 960};

// The real scene "Runner" on a runtime with recording backends, stepped at fixed frames through
// the play session the window steps too.
class Game {
public:
    struct Setup {
        std::filesystem::path contentRoot;
        std::filesystem::path prefsFile;
        std::uint64_t seed = 1;
        std::vector<std::pair<std::string, int>> prefs; // written before the scene starts
        bool noTelemetry = false;                       // the reports go nowhere, as the game's own do
        engine::Vec2 view = simulatorView;              // a replay plays in the view it recorded
    };

    // Content problems are written to `err`; the game starts anyway, as the front-end does.
    Game(const Setup& setup, std::ostream& err);

    engine::Runtime& runtime() { return runtime_; }
    engine::PlaySession& session() { return session_; }
    void frame() { session_.step(); }
    // Saves the last five minutes of input beside the preferences, as the window's F9 does.
    std::optional<std::filesystem::path> saveRecentInput();

    engine::RecordingHaptics& haptics() { return *haptics_; }
    engine::RecordingTelemetry& telemetry() { return *telemetry_; }
    engine::RecordingUrlOpener& urls() { return *urls_; }

private:
    std::shared_ptr<engine::RecordingHaptics> haptics_ = std::make_shared<engine::RecordingHaptics>();
    std::shared_ptr<engine::RecordingTelemetry> telemetry_ = std::make_shared<engine::RecordingTelemetry>();
    std::shared_ptr<engine::RecordingUrlOpener> urls_ = std::make_shared<engine::RecordingUrlOpener>();
    engine::Runtime runtime_;
    engine::PlaySession session_;
    std::filesystem::path dataDir_;
};

} // namespace sim
