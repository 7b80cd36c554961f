/*
 * Works in two passes over the active children that have a rectangle: the first sums their widths,
 * the second places them from the row's left edge.
 */
#include "flow/RowLayout.hpp"

#include "engine/Ui.hpp"

void RowLayout::update() {
    float total = 0;
    int count = 0;
    for (engine::Object* child : object().children())
        if (const auto* rect = child->activeSelf() ? child->get<engine::UiRect>() : nullptr) {
            total += rect->width();
            ++count;
        }
    if (count == 0)
        return;
    // Widths 100 and 50 with spacing 16 total 166, so the row starts at -83.
    total += spacing * static_cast<float>(count - 1);
    float left = -total / 2;
    for (engine::Object* child : object().children())
        if (auto* rect = child->activeSelf() ? child->get<engine::UiRect>() : nullptr) {
            rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
            rect->anchoredPosition = {left + rect->width() * rect->pivot.x, 0};
            left += rect->width() + spacing;
        }
}
