#pragma once

namespace engine {

// Clocks of one frame. Game time is scaled by timeScale (slow motion); real time is not.
struct Time {
    float deltaTime = 0;         // scaled seconds of this frame
    float unscaledDeltaTime = 0; // real seconds of this frame
    float timeScale = 1;
    double time = 0;         // scaled seconds since the game began
    double unscaledTime = 0; // real seconds since the game began
    long frameCount = 0;
    int targetFrameRate = -1; // -1: as fast as the display allows
    // A long stall (a breakpoint, a dragged window) must not fling everything at once.
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;
};

} // namespace engine
