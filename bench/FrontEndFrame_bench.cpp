// The desktop front-end's cost per frame of steady play, drawn through GL into a real window (run
// it under a display; under Xvfb with Mesa's software GL for the reference numbers). Reported:
// CPU per frame of the whole process (every thread, the GL driver's included), and the heap
// allocations per frame made while drawing, which steady play must keep at zero.
#include "app/FontLookup.hpp"
#include "app/Letterbox.hpp"
#include "app/Renderer.hpp"
#include "app/Window.hpp"
#include "content/Scenes.hpp"
#include "engine/Runtime.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

namespace {

// Allocations are counted only while the flag is up, so the game's own logic is left out.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

} // namespace

// GCC takes the replacement's free() for a mismatch with the matching new it replaces.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr float step = 1.0f / 60.0f;

void DrawnFrame(benchmark::State& state) {
    // The software rasteriser on the main thread, as the game itself asks for.
    setenv("LP_NUM_THREADS", "0", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display to draw on (run under xvfb-run)");
        return;
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("vrel-frontend-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        app::Window window({540, 960, false});
        const app::FontFaces fonts = app::findFontFaces();
        app::Renderer renderer({window.dialect(), fonts.regular, fonts.bold, 1});
        engine::Runtime rt({VREL_SOURCE_CONTENT_DIR, dir / "prefs.json", 1});
        rt.prefs().setInt("FinishedOnboarding", 1);
        content::installGame(rt);
        rt.loadSceneNow(content::runnerScene);
        const glm::ivec2 drawable = window.drawableSize();
        const app::GameView view = app::fitPortrait(drawable);
        rt.input().screenSize = view.size();
        auto draw = [&] {
            counting = true;
            renderer.draw(rt, view, drawable, rt.time().deltaTime);
            counting = false;
        };
        // A released press sets the fighter running; then the pictures and texts settle in.
        for (int i = 0; i < 240; ++i) {
            if (i == 60)
                rt.input().queuePointer(view.size() * glm::vec2(0.5f, 0.1f), true);
            if (i == 62)
                rt.input().queuePointer(view.size() * glm::vec2(0.5f, 0.1f), false);
            rt.frame(step, draw);
            window.swap();
        }
        allocations = 0;
        long frames = 0;
        for (auto _ : state) {
            rt.frame(step, draw);
            window.swap();
            ++frames;
        }
        state.counters["allocations_per_frame"] =
            benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(std::max(frames, 1L)));
        const app::FrameCounters counters = renderer.counters();
        state.counters["draw_calls"] = counters.drawCalls;
        state.counters["mesh_instances"] = counters.meshInstances;
    }
    // Only now is the runtime, and the worker that saves its preferences, gone.
    std::filesystem::remove_all(dir);
    SDL_Quit();
}
BENCHMARK(DrawnFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(600);

} // namespace
