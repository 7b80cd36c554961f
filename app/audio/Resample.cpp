/*
 * Changes a clip's speed by reading it at fractional positions, and turns pitch ratios into the
 * semitones such speeds are chosen by.
 */
#include "app/audio/Resample.hpp"

#include <algorithm>
#include <cmath>

namespace app {

std::vector<std::int16_t> resampled(std::span<const std::int16_t> samples, double step, bool loops) {
    if (samples.empty()) {
        return {};
    }
    const auto size = static_cast<double>(samples.size());
    // `step` must be above zero. At step 2, 100 samples give a one-shot 50, the last read at 98,
    // so no read passes the end. A loop rounds to its nearest whole length: 67 at step 1.5.
    const auto count = loops ? static_cast<std::size_t>(std::max(1.0, std::round(size / step)))
                             : static_cast<std::size_t>((size - 1.0) / step) + 1;
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double position = static_cast<double>(i) * step;
        const auto whole = static_cast<std::size_t>(position);
        const std::size_t left = loops ? whole % samples.size() : whole;
        const std::size_t right =
            loops ? (left + 1) % samples.size() : std::min(left + 1, samples.size() - 1);
        const double fraction = position - static_cast<double>(whole);
        out[i] = static_cast<std::int16_t>(
            std::lround(samples[left] + (samples[right] - samples[left]) * fraction));
    }
    return out;
}

int semitonesOf(float pitch, int range) {
    // Written as a negation so that NaN is caught too, before the logarithm.
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) {
        return 0;
    }
    // A ratio of 1.5 is 7.02 semitones, so 7.
    return std::clamp(static_cast<int>(std::lround(12.0 * std::log2(pitch))), -range, range);
}

} // namespace app
