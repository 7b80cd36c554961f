#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "app/SkyBand.hpp"
#include "app/art/ArtFolder.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace app {

// A mesh of the content's art uploaded to the GPU, with a bounding sphere for culling, and its far
// version when the art has one (see MeshDetail).
struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    glm::vec3 center{0};
    float radius = 0;
    std::unique_ptr<GpuMesh> far;
    float farError = 0; // how far the far version's surface strays from this one's, in mesh units
    FloorCover floor;
};

// Reads meshes by name from their glTF files and uploads them the first time they are drawn, and
// keeps them for the whole run; a missing or broken one is reported once and drawn as a
// placeholder. Each VAO
// also carries the per-instance attributes, read from the shared instance buffer at the offset
// the mesh pass gives before each draw.
class MeshBank {
public:
    explicit MeshBank(std::filesystem::path contentRoot) : art_(std::move(contentRoot)) {}
    ~MeshBank();
    MeshBank(const MeshBank&) = delete;
    MeshBank& operator=(const MeshBank&) = delete;

    const GpuMesh* find(std::string_view name);
    // Points the bound VAO's instance attributes at `offset` bytes into `instanceBuffer`.
    static void bindInstances(GLuint instanceBuffer, std::size_t offset);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    art::ArtFolder art_;
    std::unordered_map<std::string, std::unique_ptr<GpuMesh>, Hash, std::equal_to<>> meshes_;
};

// The per-instance data of one mesh draw, laid out as the mesh program reads it.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 tint;
    glm::vec4 rim; // rgb colour, a strength
    float lit;     // 1 lit, 0 unlit
};

} // namespace app
