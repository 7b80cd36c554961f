#pragma once

#include <filesystem>
#include <string>

namespace app {

// What a bare 2D scene costs on this machine: 400 triangles over a 540x960 window, 20 sprites
// where the board lies and 30 texts, drawn through SDL's own 2D renderer and nothing else.
// The bench sets the game beside it, since the ratio of the two is what carries from one machine to
// another.
struct ReferenceCost {
    long frames = 0;
    double cpuSeconds = 0; // the whole process over the measured frames
    std::string renderer;  // SDL's renderer and the GL renderer under it
};

struct ReferenceScene {
    static constexpr int width = 540;
    static constexpr int height = 960;
    static constexpr int triangles = 400;
    static constexpr int sprites = 20;
    static constexpr int texts = 30;
    static constexpr long warmupFrames = 60;

    // Opens a window of its own (SDL's video must be up), draws `frames` frames after the
    // warm-up as fast as it can and closes it. Throws std::runtime_error with SDL's reason when
    // there is no window, renderer or font to be had.
    static ReferenceCost measure(const std::filesystem::path& font, long frames);
};

} // namespace app
