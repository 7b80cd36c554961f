/*
 * Draws random numbers of several kinds from one stream of 32-bit words. The four state words are
 * filled from a 64-bit seed, and nextU32() advances them once per call. The other draws are built
 * on nextU32() and share that state, so adding or dropping a draw shifts the ones after it.
 */
#include "engine/Random.hpp"

namespace engine {

namespace {
std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
} // namespace

void Random::setSeed(std::uint64_t seed) {
    std::uint64_t a = splitMix(seed), b = splitMix(seed);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    // A state of four zeros turns into itself in nextU32(), so every draw would be 0.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0)
        s_[0] = 1;
}

std::uint32_t Random::nextU32() {
    std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int Random::range(int a, int b) {
    if (b <= a)
        return a;
    // Widened first, because b - a can exceed int: from -2000000000 to 2000000000 the span is
    // 4000000000, which still fits 32 unsigned bits.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    std::uint32_t r;
    do {
        r = nextU32();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

float Random::range(float x, float y) {
    float t = static_cast<float>(nextU32() >> 8) / static_cast<float>((1u << 24) - 1);
    return x + (y - x) * t;
}

float Random::value() {
    return static_cast<float>(nextU32() >> 8) / static_cast<float>(1u << 24);
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

} // namespace engine
