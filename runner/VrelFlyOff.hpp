#pragma once

#include "engine/Runtime.hpp"
#include "engine/Ui.hpp"

#include <vector>

namespace Vrelmont {

// A damage number thrown by the HUD when a blow lands: it flies up and sideways, tilted a little,
// and falls back under its own gravity. Speeds and positions are in canvas units.
class VrelFlyOff : public engine::Cloneable<VrelFlyOff> {
public:
    engine::Ref<engine::Object> thisTransform;
    float throwX = 20;
    float throwY = 500;
    engine::Vec3 throwDirection{0};
    float gravity = -1000;
    float rotation = 20;
    std::vector<engine::Color> colors;
    engine::Ref<engine::Text> text;
    bool isThrowing = false;

    // Called by the HUD right after it makes the copy, before the copy's start.
    void Throw(int damage, float force);
    void SetModifier(int setValue);

    void remapRefs(const engine::CloneMap& map) override;

protected:
    void start() override;
    // Game time: the number slows down with the finishing blow's slow motion.
    void update() override;
};

} // namespace Vrelmont
