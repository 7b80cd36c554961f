/*
 * Assembles the game's start in one fixed sequence: fonts, runtime, the setup's preferences,
 * telemetry, system services, content and lastly the benchmark's progress. The preferences go in
 * before telemetry is chosen and content is installed, as both are handed the runtime or the
 * preferences it holds. The sequence runs on the calling thread, or on a worker when it is entered
 * through the future.
 */
#include "app/StartingRuntime.hpp"

#include "content/Scenes.hpp"
#include "content/TelemetrySwitch.hpp"
#include "content/Texts.hpp"
#include "game/SavedKeys.hpp"

#include <spdlog/spdlog.h>

#include <iostream>

namespace app {

namespace {

// A level with fights from early on, several enemies at once and a long track.
constexpr int benchLevel = 16;

} // namespace

StartingRuntime makeStartingRuntime(const StartingRuntimeSetup& setup) {
    StartingRuntime started;
    started.fonts = findFontFaces();
    started.runtime = std::make_unique<engine::Runtime>(
        engine::Runtime::Config{setup.contentDir, setup.dataDir / "prefs.json", setup.seed});
    engine::Runtime& runtime = *started.runtime;
    // A second copy stays playable; the first copy's progress is the one that counts.
    if (runtime.prefs().isLockedElsewhere())
        std::cerr << "vrel: another copy of the game is using " << setup.dataDir.string()
                  << "; this one plays without saving\n";
    for (const auto& [key, value] : setup.prefs)
        runtime.prefs().setInt(key, value);
    runtime.setTelemetry(content::chooseTelemetry(
        runtime.prefs(), setup.noTelemetry, std::make_shared<engine::JsonLinesTelemetry>(setup.dataDir)));
    runtime.setUrlOpener(std::make_shared<engine::SystemUrlOpener>());
    runtime.setHaptics(std::make_shared<engine::SilentHaptics>());
    for (const std::string& problem : content::installGame(runtime, content::languageOfEnvironment()))
        spdlog::warn("Content: {}", problem);
    // Written after the setup's preferences and the content, so these values win over an earlier
    // one under the same key.
    if (setup.benchLevel) {
        engine::Prefs& prefs = runtime.prefs();
        prefs.setInt(savedkeys::finishedOnboarding.name, 1);
        prefs.setInt(savedkeys::level.name, benchLevel);
        prefs.setInt(savedkeys::levelID.name, benchLevel);
    }
    return started;
}

// The setup is moved into the closure, so the worker never reads the caller's object. The explicit
// launch policy matters: the default one may put the work off until `get()`, and nothing would
// overlap.
std::future<StartingRuntime> startRuntime(StartingRuntimeSetup setup) {
    return std::async(std::launch::async, [setup = std::move(setup)] { return makeStartingRuntime(setup); });
}

} // namespace app
