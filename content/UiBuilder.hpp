#pragma once

#include "engine/Runtime.hpp"
#include "engine/Ui.hpp"

#include <string>

namespace content {

// Where an interface element sits in its parent's rectangle (canvas units, 1080 across).
struct Place {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{100, 100};

    // Anchored and pivoted at one point of the parent (0..1 each way), offset and sized.
    static Place at(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
    // Fills the parent's rectangle between two anchor points, less an inset on every side.
    static Place fill(engine::Vec2 anchorMin = {0, 0}, engine::Vec2 anchorMax = {1, 1}, float inset = 0);
};

// An interface element on the interface layer.
engine::Object& uiNode(engine::Runtime& runtime, engine::Object& parent, std::string name,
                       const Place& place);
engine::Image& addImage(engine::Object& node, std::string sprite, engine::Color color);
engine::Text& addText(engine::Object& node, std::string text, float fontSize, engine::Color color,
                      engine::TextAlign align = engine::TextAlign::Center);
// A canvas covering the whole screen (or its camera's viewport, once it has one).
engine::Object& uiCanvas(engine::Runtime& runtime, std::string name, int sortingOrder);

} // namespace content
