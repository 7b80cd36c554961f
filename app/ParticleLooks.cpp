/*
 * Holds a fixed table of particle looks and finds them by name with a linear search. A name
 * outside the table gets a shared spare look instead of an error, so a lookup has a result for any
 * input. The references handed out point at constants that last for the whole program, so a caller
 * may keep them.
 */
#include "app/ParticleLooks.hpp"

#include <algorithm>
#include <array>

namespace app {

namespace {

using Spread = ParticleLook::Spread;
using Sprite = ParticleLook::Sprite;

// Values follow the field order of ParticleLook, with no field names to catch a swap. "explosion"
// has burst 26 and rate 0, one puff; "trail" has burst 0 and rate 60, a steady stream. A negative
// gravity, as in "dust" and "glow", makes particles rise.
constexpr std::array looks = {
    ParticleLook{"explosion", Sprite::Shard, 26, 0, 0.35f, 0.7f, 2.5f, 6.0f, 0.30f, 0.05f, 6.0f, 2.5f, Spread::Sphere,
                 false, false, {1.0f, 0.85f, 0.3f, 1}, {1.0f, 0.45f, 0.15f, 1}},
    ParticleLook{"dust", Sprite::Dot, 14, 0, 0.6f, 1.1f, 0.4f, 1.4f, 0.35f, 0.9f, -0.4f, 1.8f, Spread::Ring, false,
                 false, {0.78f, 0.72f, 0.64f, 0.75f}, {0.6f, 0.56f, 0.5f, 0.6f}},
    ParticleLook{"trail", Sprite::Dot, 0, 60, 0.25f, 0.4f, 0.0f, 0.3f, 0.45f, 0.1f, 0.0f, 1.0f, Spread::Sphere, true,
                 false, {0.55f, 0.8f, 1.0f, 0.55f}, {1.0f, 1.0f, 1.0f, 0.45f}},
    ParticleLook{"glow", Sprite::Dot, 6, 14, 0.5f, 0.9f, 0.1f, 0.5f, 0.55f, 0.15f, -0.6f, 0.5f, Spread::Sphere, true,
                 true, {1.0f, 0.8f, 0.35f, 0.7f}, {1.0f, 0.55f, 0.2f, 0.6f}},
    ParticleLook{"sparks", Sprite::Shard, 16, 0, 0.2f, 0.45f, 3.0f, 7.0f, 0.16f, 0.04f, 9.0f, 1.5f, Spread::Sphere,
                 true, false, {1.0f, 0.95f, 0.6f, 1}, {1.0f, 0.7f, 0.3f, 1}},
    ParticleLook{"coins", Sprite::Coin, 10, 0, 0.7f, 1.0f, 2.0f, 4.0f, 0.45f, 0.3f, 9.0f, 0.6f, Spread::Up, false,
                 false, {1.0f, 0.85f, 0.25f, 1}, {1.0f, 0.75f, 0.15f, 1}},
    ParticleLook{"confetti", Sprite::Shard, 40, 0, 1.2f, 2.0f, 2.0f, 5.0f, 0.35f, 0.3f, 3.5f, 1.2f, Spread::Up, false,
                 false, {0.35f, 0.75f, 1.0f, 1}, {1.0f, 0.4f, 0.6f, 1}},
};

constexpr ParticleLook fallback{"", Sprite::Shard, 16, 0, 0.25f, 0.5f, 2.0f, 5.0f, 0.2f, 0.05f, 6.0f, 1.5f,
                                Spread::Sphere, true, false, {1, 1, 1, 1}, {1, 0.9f, 0.7f, 1}};

} // namespace

// Tells a real entry from the spare one, which particleLook returns without any signal.
bool isKnownParticleLook(std::string_view effect) {
    return std::any_of(looks.begin(), looks.end(), [&](const ParticleLook& l) { return l.name == effect; });
}

const ParticleLook& particleLook(std::string_view effect) {
    for (const ParticleLook& look : looks)
        if (look.name == effect)
            return look;
    return fallback;
}

} // namespace app
