#pragma once

#include <chrono>

namespace app {

// Keeps frames at least one interval apart when the swap does not wait for the display (no vsync,
// a virtual display): sleeps until the next frame is due. A frame that runs late moves the schedule
// rather than making later frames rush to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(Clock::duration interval) : interval_(interval) {}

    // Call after each frame is shown; returns how long to sleep before the next.
    Clock::duration afterFrame(Clock::time_point now);
    // Starts the schedule afresh (after a pause, so the first frame back is not treated as late).
    void restart(Clock::time_point now) { due_ = now; }

private:
    Clock::duration interval_;
    Clock::time_point due_{};
};

inline constexpr auto sixtyHertz = std::chrono::nanoseconds(16'666'667);

} // namespace app
