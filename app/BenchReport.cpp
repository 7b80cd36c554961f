#include "app/BenchReport.hpp"

#include <algorithm>

namespace app {

void BenchReport::print(std::FILE* out) const {
    const double n = static_cast<double>(std::max(frames, 1L));
    std::fprintf(out, "Vrel front-end benchmark: %ld frames of play at %dx%d, %s\n", frames, drawable.x,
                 drawable.y, renderer.c_str());
    std::fprintf(out, "  frame rate            %6.1f fps\n", n / std::max(wallSeconds, 1e-9));
    std::fprintf(out, "  CPU per frame         %6.2f ms  (every thread; target 9)\n", cpuSeconds / n * 1e3);
    std::fprintf(out, "  logic per frame       %6.3f ms  mean, %.3f ms worst (target 0.17)\n",
                 logicSeconds / n * 1e3, logicWorst * 1e3);
    std::fprintf(out, "  drawing per frame     %6.2f ms  (main thread, building and sending the frame)\n",
                 drawSeconds / n * 1e3);
    std::fprintf(out, "  first frame shown     %6.0f ms  after the process started (target 250)\n",
                 firstFrameSeconds * 1e3);
    std::fprintf(out, "  peak memory           %6.1f MiB (target 120)\n", peakMemoryMiB);
    std::fprintf(out, "  paused                %6.2f %%  of one core (target 5)\n", pausedCoreShare * 100);
    std::fprintf(
        out,
        "  last frame            %d draw calls, %d mesh instances, %zu objects, %zu particles; %zu texts "
        "and %zu pictures rendered so far\n",
        lastFrame.drawCalls, lastFrame.meshInstances, lastFrame.objects, lastFrame.particles,
        lastFrame.textRendered, lastFrame.picturesRendered);
    std::fflush(out);
}

} // namespace app
