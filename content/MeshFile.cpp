/*
 * Turns glTF meshes into flat lists of vertices and triangle indices. loadMeshFile parses the file
 * once and hands each primitive to addPrimitive, which reads the buffers through AccessorReader
 * and appends to the one MeshData of its mesh. These helpers report trouble by throwing;
 * loadMeshFile catches it mesh by mesh, so a broken mesh leaves the others usable and its fault is
 * kept as text. find and findLevels then answer by name from the finished map, without reading the
 * file again.
 */
#include "content/MeshFile.hpp"

#include <tiny_gltf.h>

#include <cstring>
#include <optional>
#include <stdexcept>

namespace content {

namespace {

// Component `component` of element `index` of an accessor, as a float (normalised integers to 0..1).
class AccessorReader {
public:
    // Checks the whole accessor against its view and buffer once, so get and index do no bounds
    // checks of their own: callers must stay below count() and components(). The reader keeps a
    // reference to the accessor and a pointer into the model's buffer, so the model must outlive
    // it.
    AccessorReader(const tinygltf::Model& model, const tinygltf::Accessor& accessor) : accessor_(accessor) {
        const tinygltf::BufferView& view =
            model.bufferViews.at(static_cast<std::size_t>(accessor.bufferView));
        const tinygltf::Buffer& buffer = model.buffers.at(static_cast<std::size_t>(view.buffer));
        components_ = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
        const int componentSize =
            tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
        const int stride = accessor.ByteStride(view);
        if (components_ <= 0 || componentSize <= 0 || stride <= 0)
            throw std::runtime_error("an accessor of an unknown type");
        stride_ = static_cast<std::size_t>(stride);
        const std::size_t first = view.byteOffset + accessor.byteOffset;
        // The last element needs only its own bytes, not a full stride: four float triples
        // interleaved at a stride of 24 end 3 * 24 + 12 = 84 bytes after the first. A count of 0
        // wraps around here, which is why the test below refuses it by name.
        const std::size_t last =
            first + stride_ * (accessor.count - 1) + static_cast<std::size_t>(components_ * componentSize);
        if (accessor.count == 0 || last > view.byteOffset + view.byteLength || last > buffer.data.size())
            throw std::runtime_error("an accessor reaches past the end of its buffer");
        data_ = buffer.data.data() + first;
    }

    std::size_t count() const { return accessor_.count; }
    int components() const { return components_; }

    // A normalised byte of 255 gives 1.0 and one of 51 gives 0.2; without the flag they stay 255
    // and 51.
    float get(std::size_t index, int component) const {
        const unsigned char* at = data_ + index * stride_;
        switch (accessor_.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return read<float>(at, component);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return static_cast<float>(read<std::uint8_t>(at, component)) /
                   (accessor_.normalized ? 255.0f : 1.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return static_cast<float>(read<std::uint16_t>(at, component)) /
                   (accessor_.normalized ? 65535.0f : 1.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return static_cast<float>(read<std::uint32_t>(at, component));
        default:
            throw std::runtime_error("an accessor of a component type meshes do not use");
        }
    }

    // Kept apart from get because a float cannot hold every whole number above 16777216, so a
    // large index could come out as its neighbour.
    std::uint32_t index(std::size_t at) const {
        const unsigned char* place = data_ + at * stride_;
        switch (accessor_.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return read<std::uint8_t>(place, 0);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return read<std::uint16_t>(place, 0);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return read<std::uint32_t>(place, 0);
        default:
            throw std::runtime_error("indices that are not unsigned integers");
        }
    }

private:
    template <class T> static T read(const unsigned char* at, int component) {
        T value;
        // Copied rather than read through a cast pointer, since the bytes of a file buffer need
        // not be aligned for T.
        std::memcpy(&value, at + static_cast<std::size_t>(component) * sizeof(T), sizeof(T));
        return value;
    }

    const tinygltf::Accessor& accessor_;
    const unsigned char* data_ = nullptr;
    std::size_t stride_ = 0;
    int components_ = 0;
};

// Finds a required attribute and checks its width, so that addPrimitive can read a fixed number of
// components from it. An accessor number outside the model throws from at().
const tinygltf::Accessor& attribute(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                                    const char* name, int components) {
    const auto found = primitive.attributes.find(name);
    if (found == primitive.attributes.end())
        throw std::runtime_error(std::string("a primitive without ") + name);
    const tinygltf::Accessor& accessor = model.accessors.at(static_cast<std::size_t>(found->second));
    if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type)) != components)
        throw std::runtime_error(std::string(name) + " of the wrong size");
    return accessor;
}

// Appends one primitive to the mesh. It can throw after some vertices or indices are already
// added; loadMeshFile then discards the whole mesh.
void addPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive, MeshData& mesh) {
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES)
        throw std::runtime_error("a primitive that is not made of triangles");
    const AccessorReader positions(model, attribute(model, primitive, "POSITION", 3));
    const AccessorReader normals(model, attribute(model, primitive, "NORMAL", 3));
    if (normals.count() != positions.count())
        throw std::runtime_error("NORMAL and POSITION differ in count");
    // White is the neutral tint: a primitive without a material keeps its vertex colours
    // unchanged.
    glm::vec4 base{1.0f};
    if (primitive.material >= 0) {
        const tinygltf::Material& material = model.materials.at(static_cast<std::size_t>(primitive.material));
        const auto& factor = material.pbrMetallicRoughness.baseColorFactor;
        if (factor.size() == 4)
            base = {factor[0], factor[1], factor[2], factor[3]};
        // The first named material gives the mesh its slot. Later primitives still tint their own
        // vertices by their own base colour, but do not change the slot.
        if (mesh.slot.empty())
            mesh.slot = material.name;
    }
    const auto colors = primitive.attributes.find("COLOR_0");
    std::optional<AccessorReader> color;
    if (colors != primitive.attributes.end()) {
        color.emplace(model, model.accessors.at(static_cast<std::size_t>(colors->second)));
        if (color->count() != positions.count() || (color->components() != 3 && color->components() != 4))
            throw std::runtime_error("COLOR_0 does not match the positions");
    }
    // Indices in the file count from the start of their primitive. When earlier primitives have
    // left 24 vertices in the mesh, this one's index 0 becomes 24.
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (std::size_t i = 0; i < positions.count(); ++i) {
        MeshVertex v;
        v.position = {positions.get(i, 0), positions.get(i, 1), positions.get(i, 2)};
        v.normal = {normals.get(i, 0), normals.get(i, 1), normals.get(i, 2)};
        v.color = base;
        if (color)
            v.color *= glm::vec4(color->get(i, 0), color->get(i, 1), color->get(i, 2),
                                 color->components() == 4 ? color->get(i, 3) : 1.0f);
        mesh.vertices.push_back(v);
    }
    const std::size_t count = positions.count();
    // Without indices each three vertices in a row make a triangle, and a remainder is left out: 7
    // vertices give two triangles.
    if (primitive.indices < 0) {
        for (std::size_t i = 0; i + 2 < count; i += 3)
            for (std::size_t corner = 0; corner < 3; ++corner)
                mesh.indices.push_back(first + static_cast<std::uint32_t>(i + corner));
        return;
    }
    const AccessorReader indices(model, model.accessors.at(static_cast<std::size_t>(primitive.indices)));
    if (indices.count() % 3 != 0)
        throw std::runtime_error("indices that do not make whole triangles");
    for (std::size_t i = 0; i < indices.count(); ++i) {
        const std::uint32_t index = indices.index(i);
        // Compared before the offset is added and against this primitive's own count, so an index
        // cannot reach the vertices of another primitive.
        if (index >= count)
            throw std::runtime_error("an index past the last vertex");
        mesh.indices.push_back(first + index);
    }
}

} // namespace

// Two levels of fault come out of here: one on the result when the file itself cannot be read, and
// one on each mesh that could not be built.
MeshFileLoad loadMeshFile(const std::filesystem::path& file) {
    MeshFileLoad result;
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing)) {
        result.fault = "no such file";
        return result;
    }
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    const bool binary = file.extension() == ".glb";
    const bool read = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, file.string())
                             : loader.LoadASCIIFromFile(&model, &error, &warning, file.string());
    if (!read) {
        // The loader's message may end in newlines, which would break up the line it is logged on.
        result.fault = error.empty() ? "not a glTF file" : error;
        while (!result.fault.empty() && result.fault.back() == '\n')
            result.fault.pop_back();
        return result;
    }
    for (const tinygltf::Mesh& mesh : model.meshes) {
        MeshLoad load;
        try {
            for (const tinygltf::Primitive& primitive : mesh.primitives)
                addPrimitive(model, primitive, load.mesh);
            if (load.mesh.indices.empty())
                load.fault = "mesh \"" + mesh.name + "\" has no triangles";
        } catch (const std::exception& e) {
            load.fault = "mesh \"" + mesh.name + "\": " + e.what();
        }
        // A mesh that failed halfway is emptied, so a fault never comes with part of a shape.
        if (!load.fault.empty())
            load.mesh = {};
        // Left unset when the extras hold no number; findLevels then refuses the mesh as a far
        // version.
        if (mesh.extras.Has("error") && mesh.extras.Get("error").IsNumber())
            load.error = static_cast<float>(mesh.extras.Get("error").GetNumberAsDouble());
        // When two meshes share a name, emplace keeps the first.
        result.meshes.emplace(mesh.name, std::move(load));
    }
    return result;
}

// The file's own fault comes first, since its map is then empty and "no mesh named" would mislead.
// The result is a copy, so it does not depend on this object.
MeshLoad MeshFileLoad::find(std::string_view name) const {
    if (!fault.empty())
        return {{}, fault};
    if (const auto found = meshes.find(name); found != meshes.end())
        return found->second;
    return {{}, "no mesh named \"" + std::string(name) + "\""};
}

// A missing far version is no fault: the full mesh comes back alone with both fault texts empty. A
// far version that is present but unusable sets farFault and still leaves the full mesh in place.
MeshLevelsLoad MeshFileLoad::findLevels(std::string_view name) const {
    MeshLevelsLoad result;
    MeshLoad full = find(name);
    if (!full.fault.empty()) {
        result.fault = std::move(full.fault);
        return result;
    }
    result.levels.full = std::move(full.mesh);
    const std::string farName = std::string(name) + std::string(farSuffix);
    const auto found = meshes.find(farName);
    if (found == meshes.end())
        return result;
    const MeshLoad& far = found->second;
    const std::string label = "far version \"" + farName + "\": ";
    // The first test that fails gives the message. The error is tested as "not at least 0" so that
    // a NaN is refused as well as a negative number. Index counts can stand for triangle counts
    // because addPrimitive adds indices in whole threes.
    if (!far.fault.empty())
        result.farFault = far.fault;
    else if (!far.error || !(*far.error >= 0.0f))
        result.farFault = label + "must give \"extras\": {\"error\": metres}, how far it strays";
    else if (far.mesh.slot != result.levels.full.slot)
        result.farFault = label + "is painted by \"" + far.mesh.slot + "\", the full mesh by \"" +
                          result.levels.full.slot + "\"";
    else if (far.mesh.indices.size() >= result.levels.full.indices.size())
        result.farFault = label + "has no fewer triangles than the full mesh";
    if (!result.farFault.empty())
        return result;
    result.levels.far = far.mesh;
    result.levels.farError = *far.error;
    return result;
}

// Parses the whole file to return one mesh; to take several from the same file, keep the
// MeshFileLoad and call find on it.
MeshLoad loadMeshFile(const std::filesystem::path& file, std::string_view name) {
    return loadMeshFile(file).find(name);
}

// Each face gets four vertices of its own, because corners shared between faces could not carry a
// flat normal for each: 24 vertices and 36 indices in all.
MeshData placeholderMesh() {
    MeshData mesh;
    mesh.slot = "placeholder";
    const glm::vec4 magenta{1.0f, 0.0f, 1.0f, 1.0f};
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-1.0f, 1.0f}) {
            glm::vec3 normal{0.0f};
            normal[axis] = side;
            // Rotating the normal's coordinates gives a perpendicular axis, and the cross product
            // gives the third, with u x v equal to the normal. That makes the corner order below
            // counter-clockwise from outside on both sides. For normal (1, 0, 0), u is (0, 0, 1)
            // and v is (0, -1, 0).
            const glm::vec3 u = glm::vec3(normal.y, normal.z, normal.x);
            const glm::vec3 v = glm::cross(normal, u);
            const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
            // Halving puts the corners at 0.5 from the centre: for normal (1, 0, 0) the first is
            // (0.5, 0.5, -0.5).
            for (const glm::vec2 corner :
                 {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
                mesh.vertices.push_back({(normal + u * corner.x + v * corner.y) * 0.5f, normal, magenta});
            for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                mesh.indices.push_back(first + i);
        }
    return mesh;
}

} // namespace content
