#pragma once

#include "app/Renderer.hpp"

#include <glm/glm.hpp>

#include <cstdio>
#include <string>

namespace app {

// What `vrel --bench` measured, and its printout against the targets for Mesa's software GL at
// 540x960.
struct BenchReport {
    long frames = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;   // the whole process, every thread
    double logicSeconds = 0; // the engine's frame without the drawing
    double logicWorst = 0;
    double drawSeconds = 0; // the drawing callback on the main thread
    double firstFrameSeconds = 0;
    double peakMemoryMiB = 0;
    double pausedCoreShare = 0;
    glm::ivec2 drawable{0, 0};
    std::string renderer;
    FrameCounters lastFrame;

    void print(std::FILE* out) const;
};

} // namespace app
