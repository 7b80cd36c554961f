#include "content/Scenes.hpp"
#include "engine/Runtime.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// The game's logic for one frame of steady play (no drawing), as the front-end's loop runs it: a
// first start (the tutorial on level 1) and a returning player.
void LogicFrame(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("vrel-bench-logic-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        // The runtime saves its preferences on a worker; it must be gone before its folder is.
        engine::Runtime rt({VREL_SOURCE_CONTENT_DIR, dir / "prefs.json", 1});
        if (state.range(0) == 1)
            rt.prefs().setInt("FinishedOnboarding", 1);
        content::installGame(rt);
        rt.loadSceneNow(content::runnerScene);
        for (int i = 0; i < 240; ++i)
            rt.frame(1.0f / 60.0f);
        for (auto _ : state)
            rt.frame(1.0f / 60.0f);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(LogicFrame)->ArgName("returning")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
