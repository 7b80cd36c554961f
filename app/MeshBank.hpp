#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace app {

// A mesh of the art library uploaded to the GPU, with a bounding sphere for culling.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    glm::vec3 center{0};
    float radius = 0;
};

// Uploads meshes by name the first time they are drawn and keeps them for the whole run. Each VAO
// also carries the per-instance attributes, read from the shared instance buffer at the offset
// the mesh pass gives before each draw.
class MeshBank {
public:
    MeshBank() = default;
    ~MeshBank();
    MeshBank(const MeshBank&) = delete;
    MeshBank& operator=(const MeshBank&) = delete;

    // Null for a name the art library lacks (reported once).
    const GpuMesh* find(std::string_view name);
    // Points the bound VAO's instance attributes at `offset` bytes into `instanceBuffer`.
    static void bindInstances(GLuint instanceBuffer, std::size_t offset);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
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
