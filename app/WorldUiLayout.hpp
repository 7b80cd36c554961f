#pragma once

#include "engine/Ui.hpp"

namespace app {

// The rectangle of an element of an interface tree that lives in the world, in the local units of
// the tree's root (one canvas unit is one unit there). The root is centred on its own origin at
// its pivot; below it, elements are laid out by anchors, pivot, offset, size and scale exactly as
// on a screen canvas, so the same interface data can live on either.
engine::Rect worldUiRect(const engine::Object& element, const engine::Object& root);

} // namespace app
