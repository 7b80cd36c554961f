/*
 * Maps a quality setting to a fixed scale, and for automatic moves an index through renderScales,
 * judging one full window of frame costs at a time.
 */
#include "app/RenderScale.hpp"

namespace app {

std::optional<float> fixedScaleOf(int quality) {
    switch (static_cast<RenderQuality>(quality)) {
    case RenderQuality::Low:
        return renderScales.front();
    case RenderQuality::Medium:
        return renderScales[2];
    case RenderQuality::High:
        return renderScales.back();
    case RenderQuality::Auto:
        break;
    }
    return std::nullopt;
}

RenderScaleController::RenderScaleController(double budgetSeconds) : budget_(budgetSeconds) {}

float RenderScaleController::afterFrame(double frameSeconds) {
    sum_ += frameSeconds;
    if (++frames_ < windowFrames)
        return scale();
    const double mean = sum_ / frames_;
    sum_ = 0;
    frames_ = 0;
    // At the smallest scale a mean over budget goes to the other branch, whose test it cannot
    // pass.
    if (mean > budget_ && index_ > 0) {
        --index_;
    } else if (index_ + 1 < renderScales.size()) {
        // Pixels grow with the square: from 0.9 to 1.0 at the default budget, the mean must be
        // under about 5.7 ms.
        const double grows = renderScales[index_ + 1] / renderScales[index_];
        if (mean * grows * grows < budget_ * upShare)
            ++index_;
    }
    return scale();
}

} // namespace app
