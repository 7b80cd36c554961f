#include "runner/VrelFlyOff.hpp"

#include <string>

namespace Vrelmont {

namespace {
constexpr float baseScale = 0.8f;
constexpr float scaleStep = 0.05f;
constexpr int sizeClasses = 5;

int sizeClassOf(int damage) {
    if (damage >= 51)
        return 4;
    if (damage >= 21)
        return 3;
    if (damage >= 11)
        return 2;
    if (damage >= 6)
        return 1;
    return 0;
}
} // namespace

void VrelFlyOff::remapRefs(const engine::CloneMap& map) {
    map.remap(thisTransform);
    map.remap(text);
}

void VrelFlyOff::start() {
    thisTransform = &object();
}

void VrelFlyOff::Throw(int damage, float force) {
    isThrowing = true;
    engine::Random& random = runtime().random();
    throwDirection = {throwX * force, random.range(throwY * 0.5f, throwY), 0};
    transform().setLocalEulerAngles({0, 0, random.range(-rotation, rotation)});
    text->text = std::to_string(damage);
    SetModifier(sizeClassOf(damage));
}

void VrelFlyOff::SetModifier(int setValue) {
    if (static_cast<int>(colors.size()) < sizeClasses)
        throw engine::SetupError("damage number: colors needs five entries");
    transform().localScale = engine::Vec3(baseScale + scaleStep * static_cast<float>(setValue));
    text->color = colors[static_cast<std::size_t>(setValue)];
}

void VrelFlyOff::update() {
    if (!isThrowing)
        return;
    float dt = runtime().time().deltaTime;
    engine::Vec3 step = throwDirection * dt;
    // An interface element is placed by its rectangle; anything else by its transform.
    if (auto* rect = object().get<engine::UiRect>())
        rect->anchoredPosition += engine::Vec2(step.x, step.y);
    else
        transform().localPosition += step;
    throwDirection += engine::Vec3(0, 1, 0) * gravity * dt;
}

} // namespace Vrelmont
