// Writes the art that the code builds into content/art: every icon as an SVG picture, every mesh
// into a glTF file with its parts and material slots, and the catalogue that names them.
#include "app/art/IconLibrary.hpp"
#include "app/art/MeshLibrary.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using app::art::Mesh;
using app::art::Shape;

// Shapes span one unit around the origin, and this stretches them over the picture: x = -0.5 lands
// on 0, x = 0 on 256 and x = 0.5 on 512.
constexpr double kSide = 512.0;

// `decimals` places, trailing zeros dropped: coordinates need two on a 512 square; opacities need
// four, or the many faint steps of a glow add up to a visibly stronger one.
std::string number(double value, int decimals = 2) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // Stops at the point, so "100.00" becomes "100" and not "1". This relies on at least one
    // decimal: without a point, zeros of the whole part would be stripped too.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    // A tiny negative such as -0.001 prints as "-0.00" and is stripped down to "-0".
    return text == "-0" ? "0" : text;
}

// Floats as the decimals they were written with, so the file reads 0.95 where the code said 0.95f.
double tidy(float value) {
    // Widened to double, 0.95f is about 0.949999988; times 1e6 and rounded that is 950000, and
    // dividing gives 0.95 again. Digits past the sixth decimal are lost.
    return std::round(static_cast<double>(value) * 1e6) / 1e6;
}

nlohmann::json tidy(const std::array<float, 3>& values) {
    return {tidy(values[0]), tidy(values[1]), tidy(values[2])};
}

// Clamping keeps the result within 0 to 255, so "%02x" gives exactly two digits. Halves round up:
// 0.5 is 127.5 and becomes 128.
int toByte(float channel) {
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Turns each visible path of the shape into one <path> element. The order is kept, because SVG
// paints later elements over earlier ones.
std::string svgOf(const Shape& shape) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" "
                      "viewBox=\"0 0 512 512\">\n";
    for (const Shape::Path& path : shape.paths) {
        // Goes by the rounded alpha, so anything below about 0.002 is left out as well.
        if (toByte(path.color.a) == 0)
            continue;
        char fill[64];
        std::snprintf(fill, sizeof fill, "<path fill=\"#%02x%02x%02x\"", toByte(path.color.r),
                      toByte(path.color.g), toByte(path.color.b));
        svg += fill;
        // The byte only decides whether the attribute is needed; the value written is the
        // unrounded alpha. Without the attribute SVG fills at full opacity.
        if (toByte(path.color.a) < 255)
            svg += " fill-opacity=\"" + number(path.color.a, 4) + "\"";
        // SVG fills by the nonzero rule unless told otherwise, which could close holes that this
        // path relies on.
        if (path.evenOdd)
            svg += " fill-rule=\"evenodd\"";
        svg += " d=\"";
        for (const auto& loop : path.loops) {
            for (size_t i = 0; i < loop.size(); ++i) {
                // Pairs that follow an "L" are further line ends, so the letter is written once
                // per loop. A triangle reads "M0 0L512 0 512 512Z".
                svg += i == 0 ? "M" : (i == 1 ? "L" : " ");
                // Shapes have +Y up, pictures have it down.
                svg += number((loop[i].x + 0.5) * kSide) + " " + number((0.5 - loop[i].y) * kSide);
            }
            svg += "Z";
        }
        svg += "\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

// A node of the model tree with its children held by value. `at` is relative to the parent, and an
// empty mesh makes a node that only carries children.
struct Part {
    std::string node;
    std::string mesh; // the mesh's name in its file
    std::string slot;
    std::array<float, 3> at;
    std::vector<Part> children;
};

struct ModelFile {
    std::string file;
    std::string prefix; // the library's names are prefix + mesh
    std::vector<Part> roots;
};

// Lists the models to write, one entry per glTF file. The figure is put together from the outer
// parts inwards, because a parent copies its children when it is made. Offsets add up along the
// tree: pelvis 0.95, torso 0.12 and head 0.45 put the head at a height of 1.52.
std::vector<ModelFile> modelFiles() {
    const Part hair{"Hair", "hair", "hair", {0, 0, 0}, {}};
    const Part head{"Head", "head", "skin", {0, 0.45f, 0}, {hair}};
    // Both sides use the same mesh names and differ only in node names and the sign of x, so the
    // file holds each limb mesh once.
    auto arm = [](const char* side, float x) {
        const Part fist{std::string("Fist") + side, "fist", "skin", {0, -0.26f, 0}, {}};
        const Part forearm{std::string("Forearm") + side, "forearm", "skin", {0, -0.30f, 0}, {fist}};
        return Part{std::string("Arm") + side, "upperArm", "skin", {x, 0.40f, 0}, {forearm}};
    };
    auto leg = [](const char* side, float x) {
        const Part foot{std::string("Foot") + side, "foot", "shoes", {0, -0.40f, 0}, {}};
        const Part shin{std::string("Shin") + side, "shin", "bottom", {0, -0.43f, 0}, {foot}};
        return Part{std::string("Thigh") + side, "thigh", "bottom", {x, -0.05f, 0}, {shin}};
    };
    const Part torso{"Torso", "torso", "top", {0, 0.12f, 0}, {head, arm("R", 0.24f), arm("L", -0.24f)}};
    const Part pelvis{
        "Pelvis", "pelvis", "bottom", {0, 0.95f, 0}, {torso, leg("R", 0.10f), leg("L", -0.10f)}};
    const Part body{"Body", "", "", {0, 0, 0}, {pelvis}};

    // Pieces of one kind side by side, so a 3D tool shows them apart.
    auto row = [](std::vector<std::pair<std::string, std::string>> pieces, float spacing) {
        // Each piece is a root node named after its mesh. With a spacing of 1.5 three pieces stand
        // at 0, 1.5 and 3.
        std::vector<Part> parts;
        float x = 0.0f;
        for (const auto& [name, slot] : pieces) {
            parts.push_back({name, name, slot, {x, 0, 0}, {}});
            x += spacing;
        }
        return parts;
    };
    return {
        {"figure.gltf", "figure.", {body}},
        {"track.gltf", "track.", row({{"road", "road"}, {"ground", "ground"}}, 1.5f)},
        {"building.gltf", "building.",
         row({{"block", "building"}, {"tower", "building"}, {"stepped", "building"}, {"windows", "windows"}},
             1.5f)},
        {"prop.gltf", "prop.",
         row({{"lamp", "prop"},
              {"crate", "prop"},
              {"barrier", "prop"},
              {"tree", "prop"},
              {"bench", "prop"},
              {"cone", "prop"}},
             1.5f)},
        {"sky.gltf", "sky.", row({{"dome", "sky"}}, 0)},
        {"coin.gltf", "", row({{"coin", "coin"}}, 0)},
        {"weapon.gltf", "weapon.",
         row({{"bat", "weapon"}, {"sword", "weapon"}, {"bottle", "weapon"}, {"pipe", "weapon"}}, 0.5f)},
        {"obstacle.gltf", "obstacle.", row({{"wall", "wall"}}, 0)},
        {"effect.gltf", "effect.", row({{"spark", "spark"}}, 0)},
    };
}

// Collects one model as the flat arrays of glTF, in which nodes, meshes, materials and accessors
// refer to each other by position. Entries are therefore only appended, never moved or removed.
// The model is held by reference and must outlive the writer.
class GltfWriter {
public:
    GltfWriter(const ModelFile& model) : model_(model) {}

    // Walks the tree first, since that fills the arrays copied into the document below. Meant for
    // one call per writer: a second would append all the nodes again.
    void write(const fs::path& folder, nlohmann::json& catalogue) {
        nlohmann::json doc;
        doc["asset"] = {{"version", "2.0"}, {"generator", "vrel"}};
        nlohmann::json roots = nlohmann::json::array();
        for (const Part& root : model_.roots)
            roots.push_back(addNode(root, catalogue));
        doc["scene"] = 0;
        doc["scenes"] = nlohmann::json::array({{{"nodes", roots}}});
        doc["nodes"] = nodes_;
        doc["meshes"] = meshes_;
        doc["materials"] = materials_;
        doc["accessors"] = accessors_;
        doc["bufferViews"] = views_;
        // figure.gltf gets figure.bin. The uri is a bare file name that readers resolve from the
        // glTF file, so both must lie in the same folder.
        const std::string bin = fs::path(model_.file).replace_extension(".bin").string();
        doc["buffers"] = nlohmann::json::array({{{"uri", bin}, {"byteLength", data_.size()}}});
        std::ofstream(folder / model_.file) << doc.dump(1) << "\n";
        std::ofstream(folder / bin, std::ios::binary)
            .write(reinterpret_cast<const char*>(data_.data()), static_cast<std::streamsize>(data_.size()));
    }

private:
    // Stores the part, then its children, and returns the part's index. Parents come before their
    // children: in the figure Body is 0, Pelvis 1, Torso 2, Head 3 and Hair 4.
    int addNode(const Part& part, nlohmann::json& catalogue) {
        nlohmann::json node = {{"name", part.node}};
        // glTF takes a missing translation as zero.
        if (part.at != std::array<float, 3>{0, 0, 0})
            node["translation"] = tidy(part.at);
        if (!part.mesh.empty()) {
            node["mesh"] = meshIndex(part, catalogue);
        }
        const int index = static_cast<int>(nodes_.size());
        nodes_.push_back(node);
        nlohmann::json children = nlohmann::json::array();
        for (const Part& child : part.children)
            children.push_back(addNode(child, catalogue));
        // Goes through the index again because the recursion has grown nodes_, which may have
        // moved its elements. glTF allows no empty children list, so leaves get none.
        if (!children.empty())
            nodes_[static_cast<size_t>(index)]["children"] = children;
        return index;
    }

    // Writes a mesh at its first use and returns the same index afterwards, so the left fist
    // shares the right one's data. The material is fixed by that first use, so parts that share a
    // mesh must also share a slot.
    int meshIndex(const Part& part, nlohmann::json& catalogue) {
        if (auto found = meshIndices_.find(part.mesh); found != meshIndices_.end())
            return found->second;
        const std::string name = model_.prefix + part.mesh;
        const Mesh* mesh = app::art::findMesh(name);
        if (!mesh)
            throw std::runtime_error("no mesh " + name);
        std::vector<float> positions, normals, colors;
        // Starts inside out so that the first vertex replaces both ends. glTF requires these
        // bounds for positions.
        std::array<float, 3> low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
        for (const auto& v : mesh->vertices) {
            for (int i = 0; i < 3; ++i) {
                positions.push_back(v.position[i]);
                normals.push_back(v.normal[i]);
                low[static_cast<size_t>(i)] = std::min(low[static_cast<size_t>(i)], v.position[i]);
                high[static_cast<size_t>(i)] = std::max(high[static_cast<size_t>(i)], v.position[i]);
            }
            for (int i = 0; i < 4; ++i)
                colors.push_back(v.color[i]);
        }
        const int count = static_cast<int>(mesh->vertices.size());
        // 4 is the size of a float in bytes; in glTF 5126 means float and 34962 vertex data. The
        // braces are evaluated from left to right, which fixes the order in the buffer: for three
        // vertices positions start at 0, normals at 36, colours at 72 and the indices follow at
        // 120.
        nlohmann::json attributes = {
            {"POSITION", accessor(positions.data(), positions.size() * 4, count, "VEC3", 5126, 34962)},
            {"NORMAL", accessor(normals.data(), normals.size() * 4, count, "VEC3", 5126, 34962)},
            {"COLOR_0", accessor(colors.data(), colors.size() * 4, count, "VEC4", 5126, 34962)},
        };
        accessors_[attributes["POSITION"].get<size_t>()]["min"] = tidy(low);
        accessors_[attributes["POSITION"].get<size_t>()]["max"] = tidy(high);
        // 5125 means unsigned 32-bit, so the library's indices must be four bytes wide. The count
        // is that of single indices, three to a triangle.
        const int indices = accessor(mesh->indices.data(), mesh->indices.size() * 4,
                                     static_cast<int>(mesh->indices.size()), "SCALAR", 5125, 34963);
        const int index = static_cast<int>(meshes_.size());
        meshes_.push_back({{"name", part.mesh},
                           {"primitives", nlohmann::json::array({{{"attributes", attributes},
                                                                  {"indices", indices},
                                                                  {"material", material(part.slot)},
                                                                  {"mode", 4}}})}});
        meshIndices_[part.mesh] = index;
        // The key carries the prefix while the file keeps the short name: "figure.fist" points to
        // mesh "fist" in figure.gltf.
        catalogue[name] = {{"file", model_.file}, {"mesh", part.mesh}};
        return index;
    }

    // One material per slot name in a file. Its colour is plain white because glTF multiplies it
    // with the vertex colours, which so come through unchanged.
    int material(const std::string& slot) {
        if (auto found = materialIndices_.find(slot); found != materialIndices_.end())
            return found->second;
        const int index = static_cast<int>(materials_.size());
        materials_.push_back(
            {{"name", slot},
             {"pbrMetallicRoughness",
              {{"baseColorFactor", {1, 1, 1, 1}}, {"metallicFactor", 0}, {"roughnessFactor", 1}}}});
        materialIndices_[slot] = index;
        return index;
    }

    // Appends the bytes to the shared buffer and describes them with one view and one accessor.
    // `size` is in bytes, while `count` is in whole elements, such as vertices. The elements used
    // here are four bytes wide, so each offset stays a multiple of four, as glTF demands.
    int accessor(const void* bytes, size_t size, int count, const char* type, int component, int target) {
        const size_t offset = data_.size();
        data_.resize(offset + size);
        std::memcpy(data_.data() + offset, bytes, size);
        views_.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}, {"target", target}});
        accessors_.push_back({{"bufferView", views_.size() - 1},
                              {"componentType", component},
                              {"count", count},
                              {"type", type}});
        return static_cast<int>(accessors_.size() - 1);
    }

    const ModelFile& model_;
    nlohmann::json nodes_ = nlohmann::json::array(), meshes_ = nlohmann::json::array(),
                   materials_ = nlohmann::json::array(), accessors_ = nlohmann::json::array(),
                   views_ = nlohmann::json::array();
    // Kept per writer and thus per file, so indices never cross from one file to another.
    std::map<std::string, int> meshIndices_, materialIndices_;
    std::vector<unsigned char> data_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vrel-export-art CONTENT_ART_DIR\n";
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    nlohmann::json icons = nlohmann::json::object();
    for (const std::string_view name : app::art::shapeNames()) {
        // Gets neither a picture nor an entry in the catalogue.
        if (name == "app.icon")
            continue;
        const std::string file = std::string(name) + ".svg";
        std::ofstream(folder / file) << svgOf(*app::art::findShape(name));
        icons[std::string(name)] = file;
    }
    // Passed through all the writers, so it gathers the meshes of every model file.
    nlohmann::json meshes = nlohmann::json::object();
    for (const ModelFile& model : modelFiles())
        GltfWriter(model).write(folder, meshes);
    // Comes last: a mesh name the library does not know throws earlier, and the catalogue is then
    // not written.
    std::ofstream(folder / "art.json")
        << nlohmann::json{{"icons", icons}, {"meshes", meshes}}.dump(2) << "\n";
    return 0;
}
