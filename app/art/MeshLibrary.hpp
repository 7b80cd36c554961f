#pragma once

#include <span>
#include <string_view>

#include "app/art/Mesh.hpp"

namespace app::art {

// The game's 3D art, generated in code. All meshes are built together on the first call (a few
// thousand triangles, well under a millisecond) and live for the whole program; +Y is up and
// models face +Z. Sizes and pivots are listed with the makers in FigureMeshes.hpp,
// SceneryMeshes.hpp and ItemMeshes.hpp.
// Returns nullptr for a name that is not in meshNames().
const Mesh* findMesh(std::string_view name);
std::span<const std::string_view> meshNames();

} // namespace app::art
