/*
 * Measures real seconds between ticks; the first tick, and the first after resume(), returns a
 * sixtieth instead.
 */
#include "engine/FrameClock.hpp"

namespace engine {

float SteadyClock::tick() {
    auto now = std::chrono::steady_clock::now();
    if (!started_) {
        started_ = true;
        last_ = now;
        return FixedStepClock::sixtieth;
    }
    float delta = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return delta;
}

} // namespace engine
