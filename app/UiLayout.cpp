/*
 * Turns anchors, pivots, scales and turns into rectangles and matrices, keeping no state and
 * drawing nothing. A tree starts at worldRootRect; each child then gets its rectangle from
 * placeInParent, and elementFrame makes the matrix that is handed on below it. Rectangles never
 * contain an element's own scale or turn: those live in the frame alone, and maskClip brings the
 * two together to find bounds in pixels.
 */
#include "app/UiLayout.hpp"

#include "engine/Object.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <limits>

namespace app {

engine::Rect placeInParent(const engine::Rect& parent, const engine::UiRect& r, float unitsPerCanvasUnit) {
    const engine::Vec2 outer = parent.size();
    const engine::Vec2 anchorLo = parent.min + outer * r.anchorMin;
    const engine::Vec2 anchorHi = parent.min + outer * r.anchorMax;
    // With equal anchors the span is zero and sizeDelta is the whole size. With anchors 0 and 1 in
    // a parent 200 wide, a sizeDelta of -20 gives 180.
    const engine::Vec2 size = (anchorHi - anchorLo) + r.sizeDelta * unitsPerCanvasUnit;
    const engine::Vec2 pivotAt =
        anchorLo + (anchorHi - anchorLo) * r.pivot + r.anchoredPosition * unitsPerCanvasUnit;
    return {pivotAt - size * r.pivot, pivotAt + size * (engine::Vec2(1) - r.pivot)};
}

engine::Rect worldRootRect(const engine::Object& root) {
    engine::Vec2 size{1, 1};
    engine::Vec2 pivot{0.5f, 0.5f};
    if (const auto* r = root.get<engine::UiRect>()) {
        size = r->sizeDelta;
        pivot = r->pivot;
    } else if (const auto* canvas = root.get<engine::Canvas>()) {
        size = canvas->referenceSize;
    }
    // The pivot lands on the origin: size (4, 2) with pivot (0.5, 0) spans (-2, 0) to (2, 2).
    return {-pivot * size, (engine::Vec2(1) - pivot) * size};
}

glm::mat4 elementFrame(const glm::mat4& parentFrame, const engine::Rect& rect,
                       const engine::Object& element) {
    const engine::Transform& t = element.transform;
    const bool turned = t.localRotation != engine::Quat(1, 0, 0, 0);
    const bool scaled = t.localScale.x != 1.0f || t.localScale.y != 1.0f;
    if (!turned && !scaled)
        return parentFrame;
    const auto* r = element.get<engine::UiRect>();
    const engine::Vec2 pivot = rect.min + rect.size() * (r ? r->pivot : engine::Vec2(0.5f));
    // Only the turn's effect within the interface's plane counts: depth would leave the flat view.
    glm::mat4 turn = glm::mat4_cast(t.localRotation);
    turn[0][2] = turn[1][2] = turn[2][0] = turn[2][1] = 0;
    turn[2][2] = 1;
    // Applied right to left: the pivot goes to the origin, is scaled, turned and put back, so the
    // pivot itself never moves within the parent.
    return parentFrame * glm::translate(glm::mat4(1), glm::vec3(pivot, 0)) * turn *
           glm::scale(glm::mat4(1), glm::vec3(t.localScale.x, t.localScale.y, 1)) *
           glm::translate(glm::mat4(1), glm::vec3(-pivot, 0));
}

ScreenClip maskClip(const engine::Rect& rect, const glm::mat4& frame, glm::ivec2 origin,
                    const ScreenClip& outer) {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec2 corner :
         {rect.min, glm::vec2(rect.max.x, rect.min.y), rect.max, glm::vec2(rect.min.x, rect.max.y)}) {
        const glm::vec2 at(frame * glm::vec4(corner, 0, 1));
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
    }
    // Outwards to whole pixels, but not for the rounding noise of a turned frame.
    constexpr float noise = 1e-3f;
    // An edge at 100.0004 stays at 100, while 100.3 still grows to 101.
    ScreenClip clip{true, origin + glm::ivec2(glm::floor(lo + noise)),
                    origin + glm::ivec2(glm::ceil(hi - noise))};
    if (outer.on) {
        clip.min = glm::max(clip.min, outer.min);
        // Clips that do not overlap end with max equal to min, an empty area and never a negative
        // size.
        clip.max = glm::max(glm::min(clip.max, outer.max), clip.min);
    }
    return clip;
}

} // namespace app
