#pragma once

#include "engine/Ui.hpp"

#include <glm/glm.hpp>

namespace app {

// Interface layout for drawing. An element's rectangle comes from its anchors, pivot, offset and
// size inside its parent's rectangle, exactly as the engine lays it out for the pointer; its scale
// and turn are then applied about its pivot and handed down to its children, so a panel that pops
// in by scale brings its labels and icons with it.

// The rectangle inside `parent` before the element's own scale; `unitsPerCanvasUnit` turns sizes
// and offsets into the parent's units (the canvas scale on screen, 1 in the world).
engine::Rect placeInParent(const engine::Rect& parent, const engine::UiRect& rect, float unitsPerCanvasUnit);

// The rectangle of the root of an interface tree that lives in the world, centred on its own origin
// at its pivot (a canvas without a rectangle spans its reference size, anything else a unit square).
engine::Rect worldRootRect(const engine::Object& root);

// The element's frame: its parent's, turned and scaled about the element's pivot.
glm::mat4 elementFrame(const glm::mat4& parentFrame, const engine::Rect& rect, const engine::Object& element);

// A part of the window that drawing is kept to, in whole window pixels.
struct ScreenClip {
    bool on = false;
    glm::ivec2 min{0};
    glm::ivec2 max{0};
};

// Where a masking element clips its children: its rectangle as it lies on screen (the bounds,
// when turned), moved by the view's `origin` in the window, inside any `outer` clip.
ScreenClip maskClip(const engine::Rect& rect, const glm::mat4& frame, glm::ivec2 origin,
                    const ScreenClip& outer);

} // namespace app
