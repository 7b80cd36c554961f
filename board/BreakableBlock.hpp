#pragma once

#include "engine/Object.hpp"

#include <string_view>

// The component of a breakable cover; chain resolution drives its looks.
class BreakableBlock : public engine::Component {
public:
    // What chain resolution finds on a cover's scene object.
    static constexpr std::string_view DestroyState = "Destroy";
    static constexpr std::string_view CrackState = "Crack";
    static constexpr std::string_view CracksPath = "Canvas/Image/Cracks";
    static constexpr std::string_view ParticlesPath = "ParticleEffect";

    bool isDestroyed = false;
};
