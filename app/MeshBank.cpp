/*
 * Loads meshes by name, measures them and puts them into GL buffers, once for each name. find does
 * the loading and keeps the result in a map; upload records the vertex layout in a VAO but leaves
 * the per-instance attributes without a source. bindInstances supplies that source before a draw,
 * so the mesh's VAO has to be bound when it is called.
 */
#include "app/MeshBank.hpp"

#include "app/Shaders.hpp"
#include <cstddef>

namespace app {

namespace {

// Uploads the mesh into `level` (its VAO also enables the per-instance attributes).
void upload(const content::MeshData& source, GpuMesh& level) {
    level.indexCount = static_cast<GLsizei>(source.indices.size());
    glGenVertexArrays(1, &level.vao);
    glGenBuffers(1, &level.vertexBuffer);
    glGenBuffers(1, &level.indexBuffer);
    // The VAO is bound before the buffers because the index buffer binding and the attribute
    // pointers are stored in whichever VAO is bound.
    glBindVertexArray(level.vao);
    glBindBuffer(GL_ARRAY_BUFFER, level.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(source.vertices.size() * sizeof(content::MeshVertex)),
                 source.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, level.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(source.indices.size() * sizeof(std::uint32_t)),
                 source.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(shaders::meshPosition);
    glVertexAttribPointer(shaders::meshPosition, 3, GL_FLOAT, GL_FALSE, sizeof(content::MeshVertex),
                          reinterpret_cast<const void*>(offsetof(content::MeshVertex, position)));
    glEnableVertexAttribArray(shaders::meshNormal);
    glVertexAttribPointer(shaders::meshNormal, 3, GL_FLOAT, GL_FALSE, sizeof(content::MeshVertex),
                          reinterpret_cast<const void*>(offsetof(content::MeshVertex, normal)));
    glEnableVertexAttribArray(shaders::meshColor);
    glVertexAttribPointer(shaders::meshColor, 4, GL_FLOAT, GL_FALSE, sizeof(content::MeshVertex),
                          reinterpret_cast<const void*>(offsetof(content::MeshVertex, color)));
    // A mat4 attribute takes four consecutive slots, one for each column. A divisor of 1 moves on
    // once per instance rather than per vertex.
    for (unsigned i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(shaders::meshModel + i);
        glVertexAttribDivisor(shaders::meshModel + i, 1);
    }
    for (unsigned attribute : {shaders::meshTint, shaders::meshRim, shaders::meshLit}) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    // Unbinding keeps a later index buffer binding from changing this mesh's VAO.
    glBindVertexArray(0);
}

// Deleting a GpuMesh frees no GL objects, so they are deleted here, the far version's first. The
// GL context must still be current.
void release(GpuMesh& mesh) {
    if (mesh.far)
        release(*mesh.far);
    glDeleteBuffers(1, &mesh.indexBuffer);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteVertexArrays(1, &mesh.vao);
}

} // namespace

MeshBank::~MeshBank() {
    for (auto& [name, mesh] : meshes_)
        release(*mesh);
}

const GpuMesh* MeshBank::find(std::string_view name) {
    if (auto found = meshes_.find(name); found != meshes_.end())
        return found->second.get();
    const content::MeshLevels levels = art_.loadMesh(name);
    const content::MeshData& source = levels.full;
    auto mesh = std::make_unique<GpuMesh>();
    // The box starts inside out, so the first vertex sets both corners. With no vertices the
    // corners cancel to a centre of 0 and the radius stays 0.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const content::MeshVertex& v : source.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The centre is the middle of the box, and the radius reaches the vertex farthest from it.
    // Corners (0,0,0) and (2,4,0) give the centre (1,2,0).
    mesh->center = (lo + hi) * 0.5f;
    for (const content::MeshVertex& v : source.vertices)
        mesh->radius = std::max(mesh->radius, glm::length(v.position - mesh->center));
    mesh->floor = measureFloorCover(source);
    upload(source, *mesh);
    if (levels.far) {
        // The far version is culled by the full one's sphere, so that both come and go together.
        mesh->far = std::make_unique<GpuMesh>();
        mesh->far->center = mesh->center;
        mesh->far->radius = mesh->radius;
        // Whichever version is drawn is what hides the sky below the horizon.
        mesh->far->floor = measureFloorCover(*levels.far);
        upload(*levels.far, *mesh->far);
        mesh->farError = levels.farError;
    }
    // The map holds pointers to the meshes, so the address returned here stays good when the map
    // grows, and draws can keep it.
    return meshes_.emplace(std::string(name), std::move(mesh)).first->second.get();
}

void MeshBank::bindInstances(GLuint instanceBuffer, std::size_t offset) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    constexpr GLsizei stride = sizeof(MeshInstance);
    // With a buffer bound to GL_ARRAY_BUFFER, GL reads the pointer argument as a byte offset into
    // that buffer.
    auto at = [offset](std::size_t field) { return reinterpret_cast<const void*>(offset + field); };
    // Column i of the matrix starts i * sizeof(glm::vec4) bytes into it.
    for (unsigned i = 0; i < 4; ++i)
        glVertexAttribPointer(shaders::meshModel + i, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, model) + i * sizeof(glm::vec4)));
    glVertexAttribPointer(shaders::meshTint, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, tint)));
    glVertexAttribPointer(shaders::meshRim, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, rim)));
    glVertexAttribPointer(shaders::meshLit, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, lit)));
}

} // namespace app
