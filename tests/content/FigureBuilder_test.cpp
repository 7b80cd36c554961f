/*
 * Compares the figure that content::buildFigure assembles with the node tree of art/figure.gltf.
 * One side is read straight from the JSON into a map keyed by node name; the other is walked as
 * engine objects, each of which must agree with its node in parent, offset, mesh and material
 * slot. A final count covers the opposite direction, so a node without an object fails too.
 */
#include "content/FigureBuilder.hpp"

#include "content/ArtFiles.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>

namespace {

using testing_support::EngineFixture;

// A part of the figure file: its offset from its parent node and the material slot of its mesh.
struct FilePart {
    // Empty for a root node of the scene; slot and mesh stay empty for a node that only groups or
    // positions others.
    std::string parent;
    glm::vec3 offset{0};
    std::string slot;
    std::string mesh;
};

std::map<std::string, FilePart> figureFile() {
    std::ifstream in(std::filesystem::path(VREL_TEST_CONTENT_DIR) / "art/figure.gltf");
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::map<std::string, FilePart> parts;
    // glTF refers to nodes, meshes and materials by their index in arrays, so the walk resolves
    // each index and passes the parent's name down.
    std::function<void(std::size_t, const std::string&)> walk = [&](std::size_t index,
                                                                    const std::string& parent) {
        const nlohmann::json& node = doc["nodes"][index];
        FilePart part{parent};
        if (node.contains("translation"))
            part.offset = {node["translation"][0], node["translation"][1], node["translation"][2]};
        if (node.contains("mesh")) {
            const nlohmann::json& mesh = doc["meshes"][node["mesh"].get<std::size_t>()];
            part.mesh = mesh["name"];
            // Only the first primitive is read, so each mesh is expected to use a single material.
            part.slot = doc["materials"][mesh["primitives"][0]["material"].get<std::size_t>()]["name"];
        }
        const std::string name = node["name"];
        // Names must be unique in the file: a second node of the same name would replace the first
        // and upset the final count.
        parts[name] = part;
        for (const auto& child : node.value("children", nlohmann::json::array()))
            walk(child.get<std::size_t>(), name);
    };
    for (const auto& root : doc["scenes"][0]["nodes"])
        walk(root.get<std::size_t>(), "");
    return parts;
}

class FigureBuilderTest : public EngineFixture {};

// A 3D tool shows the figure as its file puts it together; the game must put it together the same
// way, each part at its joint and painted by the slot its material names.
TEST_F(FigureBuilderTest, AssemblesTheFigureAsItsArtFileDoes) {
    const std::map<std::string, FilePart> file = figureFile();
    content::FigureLook look;
    std::map<const engine::Material*, std::string> slots;
    for (auto [ref, slot] :
         {std::pair{&look.skin, "skin"}, std::pair{&look.top, "top"}, std::pair{&look.bottom, "bottom"},
          std::pair{&look.hair, "hair"}, std::pair{&look.shoes, "shoes"}}) {
        *ref = std::make_shared<engine::Material>(slot);
        // Each slot gets a material object of its own, whose address later leads from a renderer
        // back to the slot's name.
        slots[ref->get()] = slot;
    }
    std::vector<std::string> problems;
    const content::ArtCatalogue catalogue =
        content::readArtCatalogue(engine::Resources(VREL_TEST_CONTENT_DIR), problems);
    engine::Object& owner = rt().create("Fighter");
    content::buildFigure(rt(), owner, look, 0);

    std::size_t seen = 0;
    std::function<void(const engine::Object&)> walk = [&](const engine::Object& part) {
        for (const engine::Object* child : part.children())
            walk(*child);
        // The owner is not a node of the file, so it is neither compared nor counted; its direct
        // children match the root nodes, whose parent is "".
        if (&part == &owner)
            return;
        ++seen;
        SCOPED_TRACE(part.name);
        const auto found = file.find(part.name);
        // A failed ASSERT returns from this lambda alone, so the walk still reaches the remaining
        // parts.
        ASSERT_NE(found, file.end()) << "the figure file has no node for this part";
        EXPECT_EQ(found->second.parent, part.parent() == &owner ? "" : part.parent()->name);
        EXPECT_NEAR(glm::distance(found->second.offset, part.transform.localPosition), 0.0f, 1e-5f);
        const auto* renderer = part.get<engine::MeshRenderer>();
        if (!renderer) {
            EXPECT_EQ(found->second.mesh, "");
            return;
        }
        const auto entry = catalogue.meshes.find(renderer->mesh);
        ASSERT_NE(entry, catalogue.meshes.end()) << renderer->mesh;
        EXPECT_EQ(entry->second.path, "art/figure.gltf");
        EXPECT_EQ(entry->second.mesh, found->second.mesh);
        // A material that is none of the five yields an empty name here and so does not match the
        // file's slot.
        EXPECT_EQ(slots[renderer->sharedMaterial.get()], found->second.slot);
    };
    walk(owner);
    EXPECT_EQ(seen, file.size()) << "every node of the file is a part of the figure";
}

} // namespace
