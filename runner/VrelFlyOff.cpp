/*
 * Moves a damage number through its flight and styles it by the size of the blow. Throw sets
 * speed, tilt, text and style and turns the flight on; update then moves the number each frame,
 * lets gravity bend its path and, if a panel is set, has keepClear fade or hide it. keepClear
 * reads the size class that SetModifier stored, so the style has to be set before the flight.
 */
#include "runner/VrelFlyOff.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vrelmont {

namespace {
constexpr float baseScale = 0.8f;
constexpr float scaleStep = 0.05f;
constexpr int sizeClasses = 5;

// Classes start at 6, 11, 21 and 51, with class 0 below: a damage of 20 is class 2, 21 is class 3.
// The result indexes colors, so it must stay below sizeClasses.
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

// The screen box a rectangle covers once turned about its centre.
engine::Rect turned(const engine::Rect& rect, float degrees) {
    const float radians = glm::radians(degrees);
    const float c = std::fabs(std::cos(radians));
    const float s = std::fabs(std::sin(radians));
    const engine::Vec2 half = rect.size() * 0.5f;
    const engine::Vec2 centre = (rect.min + rect.max) * 0.5f;
    // Half of a 100 by 20 box is 50 by 10; at 90 degrees the reach becomes 10 by 50.
    const engine::Vec2 reach{half.x * c + half.y * s, half.x * s + half.y * c};
    return {centre - reach, centre + reach};
}

} // namespace

void VrelFlyOff::remapRefs(const engine::CloneMap& map) {
    map.remap(thisTransform);
    map.remap(text);
    map.remap(keepClearOf);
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
    sizeClass_ = setValue;
}

void VrelFlyOff::keepClear() {
    const engine::Vec2 screen = runtime().input().screenSize;
    const engine::Canvas* canvas = object().getInParent<engine::Canvas>();
    if (!canvas || screen.x <= 0 || screen.y <= 0)
        return;
    const engine::UiSystem& ui = runtime().ui();
    const engine::Rect panel = ui.screenRect(*keepClearOf, screen);
    const engine::Rect self = turned(ui.screenRect(object(), screen), transform().localEulerAngles().z);
    const float gap = self.min.y - panel.max.y;
    if (gap <= 0) {
        isThrowing = false;
        object().setActive(false);
        return;
    }
    const float band = clearanceFade * ui.canvasScale(*canvas, screen);
    // The fade starts from the palette's alpha, not the present one, so it doesn't compound from
    // frame to frame: at a canvas scale of 1, a gap of 45 in a band of 90 gives half.
    const float alpha = band > 0 ? std::min(gap / band, 1.0f) : 1.0f;
    text->color.a = colors[static_cast<std::size_t>(sizeClass_)].a * alpha;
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
    if (keepClearOf)
        keepClear();
}

} // namespace Vrelmont
