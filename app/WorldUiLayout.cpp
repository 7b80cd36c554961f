/*
 * Finds an element's rectangle by recursing up to the root, then fitting each child into its
 * parent's rectangle as the calls return.
 */
#include "app/WorldUiLayout.hpp"

#include "engine/Object.hpp"

namespace app {

engine::Rect worldUiRect(const engine::Object& element, const engine::Object& root) {
    const engine::UiRect* r = element.get<engine::UiRect>();
    // An element without a parent counts as a root too, so the recursion ends even when root is
    // not among its ancestors.
    if (&element == &root || !element.parent()) {
        engine::Vec2 size{1, 1};
        engine::Vec2 pivot{0.5f, 0.5f};
        if (r) {
            size = r->sizeDelta;
            pivot = r->pivot;
        } else if (const engine::Canvas* canvas = element.get<engine::Canvas>()) {
            size = canvas->referenceSize;
        }
        return {-pivot * size, (engine::Vec2(1) - pivot) * size};
    }
    const engine::Rect outer = worldUiRect(*element.parent(), root);
    if (!r)
        return outer;
    const engine::Vec2 outerSize = outer.size();
    const engine::Vec2 anchorLo = outer.min + outerSize * r->anchorMin;
    const engine::Vec2 anchorHi = outer.min + outerSize * r->anchorMax;
    // For an outer span of 0 to 100, anchors 0.25 and 0.75 and sizeDelta 10, this gives 50 + 10 =
    // 60.
    const engine::Vec2 size = (anchorHi - anchorLo) + r->sizeDelta;
    const engine::Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * r->pivot + r->anchoredPosition;
    const engine::Vec3 s = element.transform.localScale;
    const engine::Vec2 scaled = size * engine::Vec2(s.x, s.y);
    // Scaling the distances from pivotAt, not pivotAt itself, keeps the pivot in place.
    return {pivotAt - scaled * r->pivot, pivotAt + scaled * (engine::Vec2(1) - r->pivot)};
}

} // namespace app
