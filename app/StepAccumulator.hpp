#pragma once

namespace app {

// Turns the real time between the window's frames into whole logic steps of 1/60 s. What is left
// over waits for the next frame; after a stall the game catches up by a few steps at most and lets
// the rest of the time go, so it slows down rather than racing through a burst of steps.
class StepAccumulator {
public:
    static constexpr double step = 1.0 / 60.0;
    static constexpr int maxSteps = 5;

    // The steps to run for `realSeconds` more of real time (negative counts as none).
    int take(double realSeconds);
    // Forgets the time held back (after a pause).
    void reset() { held_ = 0; }

private:
    double held_ = 0;
};

} // namespace app
