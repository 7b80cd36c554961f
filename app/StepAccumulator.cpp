#include "app/StepAccumulator.hpp"

#include <cmath>

namespace app {

int StepAccumulator::take(double realSeconds) {
    if (realSeconds > 0)
        held_ += realSeconds;
    // A display's 1/60 s frames come a little short or long; a step may borrow this much from the
    // next frame, so they do not alternate between none and two.
    constexpr double borrow = 0.0005;
    const int due = static_cast<int>(std::floor((held_ + borrow) / step));
    if (due > maxSteps) {
        held_ = 0;
        return maxSteps;
    }
    held_ -= due * step;
    return due;
}

} // namespace app
