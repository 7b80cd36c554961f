#pragma once

#include "app/ReferenceScene.hpp"
#include "app/Renderer.hpp"

#include <glm/glm.hpp>

#include <cstdio>
#include <optional>
#include <string>

namespace app {

// What `vrel --bench` measured, and its printout against the targets for Mesa's software GL at
// 540x960.
struct BenchReport {
    // Seconds of the main thread's CPU per frame for the engine's frame without the drawing.
    struct Spread {
        double mean = 0;
        double p50 = 0;
        double p99 = 0;
        double max = 0;
    };

    long frames = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0; // the whole process, every thread
    Spread logic;
    double drawSeconds = 0; // the drawing callback, main thread CPU
    // The built-in player's looks at the board, main thread CPU; printed when it played.
    double playerSeconds = 0;
    bool builtInPlayer = false;
    double firstFrameSeconds = 0;
    double peakMemoryMiB = 0;
    double pausedCoreShare = 0;
    glm::ivec2 drawable{0, 0};
    std::string renderer;
    std::string played; // what was played, e.g. "level 16 by the built-in player, 40 chains"
    FrameCounters lastFrame;
    std::optional<ReferenceCost> reference;
    std::string referenceProblem; // why there is no reference, when there is none

    double cpuPerFrame() const { return cpuSeconds / static_cast<double>(frames > 0 ? frames : 1); }
    // The game's CPU per frame over the bare scene's; none without a reference.
    std::optional<double> ratio() const;

    void print(std::FILE* out) const;
};

} // namespace app
