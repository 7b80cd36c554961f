/*
 * Brings up the game without a window and saves its recent input on request. The constructor's
 * order matters: the recording backends go in first, the given preferences are written before the
 * telemetry choice that reads them, and the session begins before the scene is loaded, so the
 * scene starts with all of it in place.
 */
#include "sim/Game.hpp"

#include "content/Scenes.hpp"
#include "content/StateHash.hpp"
#include "content/TelemetrySwitch.hpp"
#include "engine/Animation.hpp"

#include <ostream>

namespace sim {

Game::Game(const Setup& setup, std::ostream& err)
    : runtime_(engine::Runtime::Config{setup.contentRoot, setup.prefsFile, setup.seed}),
      session_(runtime_, content::stateHash), dataDir_(setup.prefsFile.parent_path()) {
    runtime_.setHaptics(haptics_);
    runtime_.setUrlOpener(urls_);
    runtime_.audio().setRecording(true);
    runtime_.animations().setRecording(true);
    for (const std::string& problem : content::installGame(runtime_))
        err << "vrel-sim: content: " << problem << '\n';
    if (runtime_.prefs().isLockedElsewhere())
        err << "vrel-sim: another copy of the game is using " << setup.prefsFile.parent_path().string()
            << "; this one runs without saving\n";
    // Saved by the scene load below.
    for (const auto& [key, value] : setup.prefs)
        runtime_.prefs().setInt(key, value);
    // Recorded for the states unless switched off as in the game, by the flag or the preference.
    runtime_.setTelemetry(content::chooseTelemetry(runtime_.prefs(), setup.noTelemetry, telemetry_));
    session_.begin(setup.seed, VREL_VERSION, setup.contentRoot, setup.view);
    runtime_.loadSceneNow(content::runnerScene);
}

std::optional<std::filesystem::path> Game::saveRecentInput() {
    // dataDir_ is the parent of the preferences file's path, so it is empty when that path is
    // empty or a bare file name.
    if (dataDir_.empty()) {
        runtime_.log().warn(
            "The preferences are kept in memory only, so there is no folder to save the input in");
        return std::nullopt;
    }
    return session_.saveRecent(dataDir_, "saved on request");
}

} // namespace sim
