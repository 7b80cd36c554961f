#pragma once

#include "app/MeshBank.hpp"

namespace app {

// On screen, the largest gap between a far version and its full mesh may cover at most this many
// pixels: the far version is drawn once it would look the same, so the switch does not show.
inline constexpr float farErrorPixels = 1.0f;

// The version of `mesh` an instance draws, given its largest scale and the pixels one world unit
// covers at its distance. Without a far version it is always the full mesh.
const GpuMesh& meshForDistance(const GpuMesh& mesh, float scale, float pixelsPerUnit);

} // namespace app
