#pragma once

#include "engine/Math.hpp"

#include <array>
#include <cstdint>

namespace engine {

// The game's one random generator (xoshiro128**), identical on every standard library, seedable.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);

    std::uint32_t nextU32();
    // Whole number from a to b - 1 (b exclusive); a when b <= a.
    int range(int a, int b);
    // Real number in [x, y]; both ends can come up.
    float range(float x, float y);
    // Uniform in [0, 1).
    float value();
    Vec3 insideUnitSphere();

    // Where the sequence stands, so a test can tell two runs drew the same numbers.
    std::array<std::uint32_t, 4> state() const { return {s_[0], s_[1], s_[2], s_[3]}; }

private:
    std::uint32_t s_[4];
};

} // namespace engine
