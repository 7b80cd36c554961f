#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// One corner of a flat-shaded triangle. The colour is a tint that the renderer multiplies by the
// material colour: white lets the material show, darker shades give the low-poly faceting, and
// meshes that carry their own palette (props, kerbs) are drawn with a white material.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
};

// Triangles, counter-clockwise when seen from the side the normal points to. `slot` names the
// material that paints it in the scene ("skin", "building"), as its glTF material is named.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::string slot;
};

struct MeshLoad {
    MeshData mesh;
    std::string fault; // empty when the mesh was read
    // The mesh's own "extras": {"error": metres}; a far version says by it how far its surface
    // strays from the full mesh's.
    std::optional<float> error;
};

// A mesh and its far version, when its file has one: the mesh "<name>.far", with fewer
// triangles, drawn where the camera is too far away to see where the two differ. `farError` is
// the largest distance between their surfaces, in the mesh's own units.
struct MeshLevels {
    MeshData full;
    std::optional<MeshData> far;
    float farError = 0;
};
inline constexpr std::string_view farSuffix = ".far";

struct MeshLevelsLoad {
    MeshLevels levels;
    std::string fault;    // why there is no full mesh
    std::string farFault; // why a far version the file holds cannot be used; the full one is
};

// Reads the mesh called `name` from a glTF 2.0 file (.gltf with its buffers, or .glb): the
// triangles of all its primitives, in the mesh's own space (nodes only place it in the file's
// scene). Vertex colours (COLOR_0, float or normalised integers) are multiplied by the material's
// base colour; without them the base colour alone tints the mesh. Normals must be given.
MeshLoad loadMeshFile(const std::filesystem::path& file, std::string_view name);

// Every mesh of a glTF file by name, read in one pass; `fault` says why a file that cannot be read
// gave none.
struct MeshFileLoad {
    std::map<std::string, MeshLoad, std::less<>> meshes;
    std::string fault;

    // The mesh called `name`, or a load whose fault says why there is none.
    MeshLoad find(std::string_view name) const;
    // As find, with the far version of the mesh if the file holds a sound one.
    MeshLevelsLoad findLevels(std::string_view name) const;
};
MeshFileLoad loadMeshFile(const std::filesystem::path& file);

// Stands in for a mesh whose file is missing or broken: a unit cube in a loud magenta, so the
// fault shows in the scene without stopping the game.
MeshData placeholderMesh();

} // namespace content
