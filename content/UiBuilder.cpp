/*
 * Creates interface objects in code: a canvas as the root, nodes placed under it by a Place, and
 * images or labels added to those nodes. The functions return references, so callers can nest
 * further nodes or set more fields.
 */
#include "content/UiBuilder.hpp"

#include "content/Assembly.hpp"

namespace content {

// One point serves as both anchors and the pivot, so anchor (1, 1) ties the element's top right
// corner to the parent's.
Place Place::at(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    return {anchor, anchor, anchor, position, size};
}

// The size is relative to the anchored area: an inset of 10 gives -20, which takes 10 off each
// side around the centred pivot.
Place Place::fill(engine::Vec2 anchorMin, engine::Vec2 anchorMax, float inset) {
    return {anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}};
}

engine::Object& uiNode(engine::Runtime& runtime, engine::Object& parent, std::string name,
                       const Place& place) {
    engine::Object& node = runtime.create(std::move(name), &parent);
    node.layer = UiLayer;
    auto& rect = node.add<engine::UiRect>();
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return node;
}

engine::Image& addImage(engine::Object& node, std::string sprite, engine::Color color) {
    auto& image = node.add<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

engine::Text& addText(engine::Object& node, std::string text, float fontSize, engine::Color color,
                      engine::TextAlign align) {
    auto& label = node.add<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.align = align;
    return label;
}

engine::Object& uiCanvas(engine::Runtime& runtime, std::string name, int sortingOrder) {
    engine::Object& root = runtime.create(std::move(name));
    root.layer = UiLayer;
    root.add<engine::Canvas>().sortingOrder = sortingOrder;
    return root;
}

} // namespace content
