#pragma once

namespace engine {

// How a flat picture meets the sprite masks of the scene.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

} // namespace engine
