#pragma once

#include <glm/glm.hpp>

#include <string_view>

namespace app {

// How one named particle effect looks and moves. Sizes and speeds are in world units (per second)
// and scale with the effect object's own scale.
struct ParticleLook {
    enum class Spread { Sphere, Up, Ring };
    enum class Sprite { Dot, Shard, Coin };
    std::string_view name;
    Sprite sprite;
    int burst;  // particles when the effect starts
    float rate; // particles per second while it plays
    float lifeMin, lifeMax;
    float speedMin, speedMax;
    float sizeStart, sizeEnd;
    float gravity; // downward acceleration
    float drag;    // fraction of speed lost per second
    Spread spread;
    bool additive;
    bool followsEmitter; // particles stay around the effect as it moves (a glow), else left behind (a trail)
    glm::vec4 colorA;    // used when the effect's colour is white; each particle picks between A and B
    glm::vec4 colorB;
};

// The look for an effect name; unknown names get a plain burst of sparks.
const ParticleLook& particleLook(std::string_view effect);
bool isKnownParticleLook(std::string_view effect);

} // namespace app
