#pragma once

#include "app/FontLookup.hpp"
#include "engine/Runtime.hpp"

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace app {

// What the game sets up before its first frame that needs no window: the fonts to draw text with,
// and the runtime with its preferences, services and content installed.
struct StartingRuntime {
    FontFaces fonts;
    std::unique_ptr<engine::Runtime> runtime;
};

struct StartingRuntimeSetup {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    std::uint64_t seed = 0;
    // A replay's preferences, set before anything reads them.
    std::vector<std::pair<std::string, int>> prefs;
    bool noTelemetry = false;
    // The benchmark's own data folder: it starts on the benchmark's level.
    bool benchLevel = false;
};

// Builds it all. A problem in the content is logged and the game runs on; no font to draw with
// throws, as the game cannot run without one.
StartingRuntime makeStartingRuntime(const StartingRuntimeSetup& setup);

// The same on a worker thread, so that it overlaps the opening of the window and its GL context,
// which take the longest part of the start. The future joins the worker when it is destroyed, and
// `get()` hands over what the worker threw.
std::future<StartingRuntime> startRuntime(StartingRuntimeSetup setup);

} // namespace app
