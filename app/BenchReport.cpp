/*
 * Turns the totals of a benchmark run into figures per frame and prints them beside their targets.
 * Times are held in seconds and multiplied by 1e3 for printing in milliseconds. Figures that
 * depend on the bare scene or the built-in player appear only when those took part.
 */
#include "app/BenchReport.hpp"

#include <algorithm>

namespace app {

std::optional<double> BenchReport::ratio() const {
    // Both frame counts and the reference's CPU time must be positive, as the quotient means
    // nothing without them.
    if (!reference || reference->frames <= 0 || reference->cpuSeconds <= 0 || frames <= 0)
        return std::nullopt;
    // For example, 4 s over 1000 frames is 4 ms; against 1 s over 500 frames, 2 ms, the ratio is
    // 2.0.
    return cpuPerFrame() / (reference->cpuSeconds / static_cast<double>(reference->frames));
}

void BenchReport::print(std::FILE* out) const {
    // At least 1, so a run without frames does not divide by zero; the heading still prints the
    // true count.
    const double n = static_cast<double>(std::max(frames, 1L));
    std::fprintf(out, "Vrel front-end benchmark: %ld frames of active play at %dx%d, %s\n", frames,
                 drawable.x, drawable.y, renderer.c_str());
    if (!played.empty())
        std::fprintf(out, "  played                %s\n", played.c_str());
    // 600 frames in 10 s print as 60.0 fps.
    std::fprintf(out, "  frame rate            %6.1f fps\n", n / std::max(wallSeconds, 1e-9));
    std::fprintf(out, "  CPU per frame         %6.2f ms  (every thread)\n", cpuPerFrame() * 1e3);
    if (reference) {
        std::fprintf(out,
                     "  bare scene            %6.2f ms  (%d triangles, %d sprites, %d texts through %s, same "
                     "run)\n",
                     reference->cpuSeconds / static_cast<double>(std::max(reference->frames, 1L)) * 1e3,
                     ReferenceScene::triangles, ReferenceScene::sprites, ReferenceScene::texts,
                     reference->renderer.c_str());
    } else {
        // The reason comes from whoever filled in the report; nothing here supplies one.
        std::fprintf(out, "  bare scene            not measured: %s\n", referenceProblem.c_str());
    }
    // Asked apart from the reference itself, since a reference with no frames or no CPU time still
    // prints its own line but yields no ratio.
    if (const auto r = ratio())
        std::fprintf(
            out,
            "  against bare scene    %6.2f x   (CPU per frame over the bare scene's; target 1.0; the "
            "figure to compare between machines)\n",
            *r);
    // These values are per frame already and are only scaled, unlike the drawing and player totals
    // below, which are divided by n.
    std::fprintf(out,
                 "  logic per frame       %6.3f ms  p50, %.3f ms p99, %.3f ms max, %.3f ms mean (main thread "
                 "CPU; the simulator's targets are 0.08, 0.3, 2)\n",
                 logic.p50 * 1e3, logic.p99 * 1e3, logic.max * 1e3, logic.mean * 1e3);
    // A total of 1.2 s over 600 frames prints as 2.00 ms.
    std::fprintf(
        out,
        "  drawing per frame     %6.2f ms  (main thread CPU: building the frame, and rasterising the "
        "passes handed over before the swap)\n",
        drawSeconds / n * 1e3);
    if (builtInPlayer)
        std::fprintf(
            out,
            "  player per frame      %6.3f ms  (main thread CPU of the built-in player, apart from the "
            "logic)\n",
            playerSeconds / n * 1e3);
    std::fprintf(out, "  first frame shown     %6.0f ms  after the process started (target 200)\n",
                 firstFrameSeconds * 1e3);
    // Compiling from source costs the driver's compiler several megabytes that a start loading the
    // kept binaries never spends, so the figure says which start it was.
    std::fprintf(
        out,
        "  peak memory           %6.1f MiB (target 115; %d shader programs loaded from kept binaries, %d "
        "compiled)\n",
        peakMemoryMiB, lastFrame.programsLoaded, lastFrame.programsCompiled);
    // The share is a fraction of one core, so 0.05 prints as 5.00 %.
    std::fprintf(out, "  paused                %6.2f %%  of one core (target 5)\n", pausedCoreShare * 100);
    // The arguments must keep the order and types of the placeholders: a counter that changes
    // between int and std::size_t needs its %d or %zu changed with it.
    std::fprintf(
        out,
        "  last frame            %d draw calls (sprite buffers stored %d times), %d mesh instances of %d "
        "triangles (%.0f a frame since the start), %zu objects, %zu particles; %zu glyphs and %zu "
        "pictures rendered so far on %zu atlas pages\n",
        lastFrame.drawCalls, lastFrame.batchStorage, lastFrame.meshInstances, lastFrame.meshTriangles,
        lastFrame.meanMeshTriangles, lastFrame.objects, lastFrame.particles, lastFrame.glyphsRendered,
        lastFrame.picturesRendered, lastFrame.atlasPages);
    // Pushes the report out of the stream's buffer now, which matters when the output is a file or
    // a pipe.
    std::fflush(out);
}

} // namespace app
