#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

// Sums that stop at the ends of int instead of overflowing: counters the player grows without
// bound (coins, levels, attempts) stay at the largest value rather than turning negative.
constexpr int saturatingAdd(int a, int b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace engine
