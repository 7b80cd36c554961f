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
    // From the pool: every damage number is a copy of the HUD's, this list with it.
    std::vector<engine::Color, engine::PoolAllocator<engine::Color>> colors;
    engine::Ref<engine::Text> text;
    bool isThrowing = false;
    // A panel the number must never cross (the HUD's power panel): coming down toward its top edge
    // the number fades over `clearanceFade` canvas units and is hidden before it would touch it.
    // None: the number falls freely.
    engine::Ref<engine::Object> keepClearOf;
    float clearanceFade = 90;

    // Called by the HUD right after it makes the copy, before the copy's start.
    void Throw(int damage, float force);
    void SetModifier(int setValue);

    void remapRefs(const engine::CloneMap& map) override;

protected:
    void start() override;
    // Game time: the number slows down with the finishing blow's slow motion.
    void update() override;

private:
    void keepClear();
    int sizeClass_ = 0;
};

} // namespace Vrelmont
