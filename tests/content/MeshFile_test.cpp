/*
 * Writes small glTF files to a temporary folder, loads them with content::loadMeshFile and checks
 * both the geometry and the fault text that come back. GltfFixture starts as a valid document with
 * its binary data; a test edits the JSON or adds accessors first and calls write last, because
 * write embeds the data as it stands at that moment. Loading is tried in two ways: with a mesh
 * name, which gives one mesh, and without, where findLevels then picks a mesh together with its
 * optional ".far" version. The table-driven tests build a new fixture for each case, so one
 * breakage cannot reach the next.
 */
#include "content/MeshFile.hpp"

#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Packs three bytes into 24 bits and emits them as four 6-bit digits, padding the last group with
// '='. The single byte 0xFF becomes 0xFF0000, whose first two digits are 63 and 48, so the text is
// "/w==". No bytes give an empty text.
std::string base64(const std::vector<unsigned char>& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes past the end count as zero, so a short last group goes through the same shifts as
        // a full one.
        const unsigned value = (bytes[i] << 16) | ((i + 1 < bytes.size() ? bytes[i + 1] : 0) << 8) |
                               (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        text += digits[(value >> 18) & 63];
        text += digits[(value >> 12) & 63];
        // With two bytes left, the third digit still carries the low four bits of the second byte,
        // so only the fourth becomes '='; with one byte left both do.
        text += i + 1 < bytes.size() ? digits[(value >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? digits[value & 63] : '=';
    }
    return text;
}

// A glTF file of one mesh "piece": one triangle facing +Z, written with its buffer inline, whose
// parts a test can change before writing it.
struct GltfFixture {
    // Has no "buffers" entry until write adds it, since the length and content are not settled
    // before then.
    nlohmann::json doc;
    // The one buffer that every bufferView points into; add only appends to it, so earlier offsets
    // stay right.
    std::vector<unsigned char> data;

    GltfFixture() {
        // The extra braces round the material make an array of one object, as nlohmann reads a
        // bare list of key and value pairs as an object. Green is the only base colour factor that
        // is not 1, so a green of 0.5 shows that the factor was applied.
        doc = {{"asset", {{"version", "2.0"}}},
               {"materials",
                {{{"name", "skin"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0.5, 1, 1}}}}}}},
               {"meshes", nlohmann::json::array()},
               {"accessors", nlohmann::json::array()},
               {"bufferViews", nlohmann::json::array()}};
        // Braced lists are evaluated left to right, so the positions become accessor 0 and the
        // normals accessor 1; a case further down edits accessor 0 by number. The corners run
        // counter-clockwise seen from +Z, in agreement with the normals.
        nlohmann::json attributes = {
            {"POSITION", floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3")},
            {"NORMAL", floats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3")},
        };
        doc["meshes"].push_back(
            {{"name", "piece"},
             {"primitives",
              {{{"attributes", attributes}, {"indices", shorts({0, 1, 2})}, {"material", 0}}}}});
    }

    // Appends the raw bytes as a new bufferView with an accessor over it and returns the
    // accessor's index, which the caller stores in a primitive. `size` is in bytes and `count` in
    // elements: nine floats as VEC3 are 36 bytes and 3 elements.
    int add(const void* bytes, std::size_t size, int count, const char* type, int component,
            bool normalized) {
        const std::size_t offset = data.size();
        // Rounds the space up to a multiple of four so that the next view starts aligned: three
        // shorts are 6 bytes and take 8, while byteLength below stays 6. The resize may move the
        // storage, so data.data() must be read after it.
        data.resize(offset + (size + 3) / 4 * 4);
        std::memcpy(data.data() + offset, bytes, size);
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
        // The view was pushed just above, so its index is the size less one; building the accessor
        // before that push would point it at the wrong view.
        nlohmann::json accessor = {{"bufferView", doc["bufferViews"].size() - 1},
                                   {"componentType", component},
                                   {"count", count},
                                   {"type", type}};
        if (normalized)
            accessor["normalized"] = true;
        doc["accessors"].push_back(accessor);
        return static_cast<int>(doc["accessors"].size() - 1);
    }
    // Any type other than "VEC4" is counted as three floats wide, so a scalar or VEC2 would get a
    // wrong count.
    int floats(const std::vector<float>& values, const char* type) {
        const int width = std::string(type) == "VEC4" ? 4 : 3;
        return add(values.data(), values.size() * 4, static_cast<int>(values.size()) / width, type, 5126,
                   false);
    }
    // The defaults suit index lists, one short per element. With "VEC4" twelve values make three
    // elements, one colour for each corner of the triangle.
    int shorts(const std::vector<std::uint16_t>& values, const char* type = "SCALAR",
               bool normalized = false) {
        const int width = std::string(type) == "VEC4" ? 4 : 1;
        return add(values.data(), values.size() * 2, static_cast<int>(values.size()) / width, type, 5123,
                   normalized);
    }
    // A reference into doc, so assigning through it edits the fixture. Adding accessors in the
    // same statement is fine, because they go into other arrays of doc.
    nlohmann::json& primitive() { return doc["meshes"][0]["primitives"][0]; }

    // Must follow the last call that adds data, since "buffers" is rebuilt here from all of it.
    // The untouched fixture embeds 80 bytes: 36 of positions, 36 of normals and 8 for the padded
    // indices.
    fs::path write(const fs::path& folder) {
        doc["buffers"] = {
            {{"byteLength", data.size()}, {"uri", "data:application/octet-stream;base64," + base64(data)}}};
        const fs::path file = folder / "piece.gltf";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the caller loads it.
        std::ofstream(file) << doc.dump();
        return file;
    }
};

TEST(MeshFile, ReadsTheTrianglesWithTheirSlotAndColour) {
    testing_support::TempDir dir;
    GltfFixture fixture;
    // Normalised 16-bit colours, as 3D tools export them, times the material's base colour.
    fixture.primitive()["attributes"]["COLOR_0"] =
        fixture.shorts({65535, 65535, 65535, 65535, 0, 65535, 32768, 65535, 65535, 0, 0, 0}, "VEC4", true);
    const content::MeshLoad load = content::loadMeshFile(fixture.write(dir.path()), "piece");
    // Stops here on a fault, since the vertices indexed below would not exist.
    ASSERT_EQ(load.fault, "");
    EXPECT_EQ(load.mesh.slot, "skin");
    ASSERT_EQ(load.mesh.vertices.size(), 3u);
    EXPECT_EQ(load.mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(load.mesh.vertices[1].position, glm::vec3(1, 0, 0));
    EXPECT_EQ(load.mesh.vertices[2].normal, glm::vec3(0, 0, 1));
    EXPECT_EQ(load.mesh.vertices[0].color, glm::vec4(1, 0.5f, 1, 1));
    // The second corner is stored as (0, 65535, 32768, 65535), so its green is 1 before the base
    // colour's 0.5 halves it.
    EXPECT_EQ(load.mesh.vertices[1].color.g, 0.5f);
    // 32768 / 65535 is about 0.500008 and not exactly a half, so blue is compared with a
    // tolerance.
    EXPECT_NEAR(load.mesh.vertices[1].color.b, 32768.0f / 65535, 1e-6f);
    EXPECT_EQ(load.mesh.vertices[2].color, glm::vec4(1, 0, 0, 0));
}

// Without an index list the three positions have to be numbered 0, 1, 2 in file order, and without
// COLOR_0 the base colour is used as it is.
TEST(MeshFile, WithoutColoursOrIndicesTheBaseColourPaintsEachCornerInOrder) {
    testing_support::TempDir dir;
    GltfFixture fixture;
    fixture.primitive().erase("indices");
    const content::MeshLoad load = content::loadMeshFile(fixture.write(dir.path()), "piece");
    ASSERT_EQ(load.fault, "");
    EXPECT_EQ(load.mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(load.mesh.vertices[1].color, glm::vec4(1, 0.5f, 1, 1));
}

TEST(MeshFile, NamesWhatIsWrongWithABrokenFile) {
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas capture nothing; all they change
        // is the fixture passed in.
        void (*breakIt)(GltfFixture&);
        const char* mesh;
        const char* fault;
    };
    // Each case starts from a valid file and spoils one thing. The last one claims 30 positions,
    // which need 360 bytes, over a view of 36.
    const Case cases[] = {
        {"another mesh's name", [](GltfFixture&) {}, "head", "no mesh named \"head\""},
        {"no normals", [](GltfFixture& f) { f.primitive()["attributes"].erase("NORMAL"); }, "piece",
         "mesh \"piece\": a primitive without NORMAL"},
        {"lines", [](GltfFixture& f) { f.primitive()["mode"] = 1; }, "piece",
         "mesh \"piece\": a primitive that is not made of triangles"},
        {"an index past the end",
         [](GltfFixture& f) {
             // Three vertices allow the indices 0 to 2, so 3 is the first one out of range.
             f.primitive()["indices"] = f.shorts({0, 1, 3});
         },
         "piece", "mesh \"piece\": an index past the last vertex"},
        {"half a triangle",
         [](GltfFixture& f) {
             // Two indices are both in range, but their number is not a multiple of three.
             f.primitive()["indices"] = f.shorts({0, 1});
         },
         "piece", "mesh \"piece\": indices that do not make whole triangles"},
        {"colours for too few corners",
         [](GltfFixture& f) {
             // Four floats as VEC4 make one colour for three positions.
             f.primitive()["attributes"]["COLOR_0"] = f.floats({1, 1, 1, 1}, "VEC4");
         },
         "piece", "mesh \"piece\": COLOR_0 does not match the positions"},
        {"an accessor longer than its data", [](GltfFixture& f) { f.doc["accessors"][0]["count"] = 30; },
         "piece", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::TempDir dir;
        GltfFixture fixture;
        c.breakIt(fixture);
        const content::MeshLoad load = content::loadMeshFile(fixture.write(dir.path()), c.mesh);
        EXPECT_FALSE(load.fault.empty());
        // rfind from position 0 can match only at the very start, so this is a prefix check and
        // the message may go on with more detail.
        EXPECT_EQ(load.fault.rfind(c.fault, 0), 0u) << load.fault;
        // A faulty load must not hand back a half-filled mesh.
        EXPECT_TRUE(load.mesh.vertices.empty());
    }
}

// Nothing here catches exceptions, so a loader that threw would fail the test.
TEST(MeshFile, AMissingOrMalformedFileIsAFaultNotAThrow) {
    testing_support::TempDir dir;
    EXPECT_EQ(content::loadMeshFile(dir.path() / "none.gltf", "piece").fault, "no such file");
    std::ofstream(dir.path() / "cut.gltf") << R"({"asset": {"version": "2.0"}, "meshes": [)";
    EXPECT_FALSE(content::loadMeshFile(dir.path() / "cut.gltf", "piece").fault.empty());
    // The JSON itself is whole; the fault lies in the buffer it refers to, a file beside it that
    // is never written.
    std::ofstream(dir.path() / "lost.gltf")
        << R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 36, "uri": "lost.bin"}]})";
    EXPECT_FALSE(content::loadMeshFile(dir.path() / "lost.gltf", "piece").fault.empty());
}

// The fixture's "piece" twice over (two triangles), with its single triangle as "piece.far",
// straying 3 mm; each case breaks the far version in one way.
void addFarVersion(GltfFixture& f) {
    f.primitive()["indices"] = f.shorts({0, 1, 2, 0, 1, 2});
    // A copy by value, so editing the far mesh leaves the full one alone. Both still refer to the
    // same POSITION and NORMAL accessors; only the index list is replaced.
    nlohmann::json far = f.doc["meshes"][0];
    far["name"] = "piece.far";
    far["primitives"][0]["indices"] = f.shorts({0, 1, 2});
    far["extras"] = {{"error", 0.003}};
    f.doc["meshes"].push_back(far);
}
// Relies on addFarVersion having pushed the far mesh second, after "piece".
nlohmann::json& farMesh(GltfFixture& f) {
    return f.doc["meshes"][1];
}

TEST(MeshFile, AFarVersionIsReadWithHowFarItStrays) {
    testing_support::TempDir dir;
    GltfFixture fixture;
    addFarVersion(fixture);
    const content::MeshLevelsLoad load = content::loadMeshFile(fixture.write(dir.path())).findLevels("piece");
    ASSERT_EQ(load.fault, "");
    EXPECT_EQ(load.farFault, "");
    EXPECT_EQ(load.levels.full.indices.size(), 6u);
    // Has to hold before `far` is dereferenced below.
    ASSERT_TRUE(load.levels.far);
    EXPECT_EQ(load.levels.far->indices.size(), 3u);
    EXPECT_EQ(load.levels.far->slot, "skin");
    EXPECT_FLOAT_EQ(load.levels.farError, 0.003f);
}

// Having no far version is not an error, so both fault texts stay empty.
TEST(MeshFile, WithoutAFarVersionTheFullMeshStandsAlone) {
    testing_support::TempDir dir;
    GltfFixture fixture;
    const content::MeshLevelsLoad load = content::loadMeshFile(fixture.write(dir.path())).findLevels("piece");
    EXPECT_EQ(load.fault, "");
    EXPECT_EQ(load.farFault, "");
    EXPECT_EQ(load.levels.full.indices.size(), 3u);
    EXPECT_FALSE(load.levels.far);
}

// Faults of the far version are reported in farFault and leave `fault` empty, so the full mesh can
// still be used.
TEST(MeshFile, AFarVersionThatCannotStandInIsNamedAndTheFullMeshKept) {
    struct Case {
        const char* label;
        void (*breakIt)(GltfFixture&);
        const char* fault;
    };
    const Case cases[] = {
        {"no normals", [](GltfFixture& f) { farMesh(f)["primitives"][0]["attributes"].erase("NORMAL"); },
         "mesh \"piece.far\": a primitive without NORMAL"},
        {"an index past the end",
         [](GltfFixture& f) {
             farMesh(f)["primitives"][0]["indices"] = f.shorts({0, 1, 7});
         },
         "mesh \"piece.far\": an index past the last vertex"},
        {"no error given", [](GltfFixture& f) { farMesh(f).erase("extras"); },
         "far version \"piece.far\": must give \"extras\": {\"error\": metres}"},
        {"an error that is not a number", [](GltfFixture& f) { farMesh(f)["extras"]["error"] = "small"; },
         "far version \"piece.far\": must give \"extras\": {\"error\": metres}"},
        {"a negative error", [](GltfFixture& f) { farMesh(f)["extras"]["error"] = -0.01; },
         "far version \"piece.far\": must give \"extras\": {\"error\": metres}"},
        {"another material",
         [](GltfFixture& f) {
             // The added material gets index 1, behind "skin" at 0, and the far mesh is then
             // pointed at it.
             f.doc["materials"].push_back({{"name", "hair"}});
             farMesh(f)["primitives"][0]["material"] = 1;
         },
         "far version \"piece.far\": is painted by \"hair\", the full mesh by \"skin\""},
        {"as many triangles as the full mesh",
         [](GltfFixture& f) {
             // Six indices equal the full mesh's six, which shows that the far version needs
             // strictly fewer.
             farMesh(f)["primitives"][0]["indices"] = f.shorts({0, 1, 2, 0, 1, 2});
         },
         "far version \"piece.far\": has no fewer triangles than the full mesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::TempDir dir;
        GltfFixture fixture;
        addFarVersion(fixture);
        // Runs after addFarVersion, because most cases reach into the far mesh it adds.
        c.breakIt(fixture);
        const content::MeshLevelsLoad load =
            content::loadMeshFile(fixture.write(dir.path())).findLevels("piece");
        EXPECT_EQ(load.fault, "");
        EXPECT_EQ(load.farFault.rfind(c.fault, 0), 0u) << load.farFault;
        EXPECT_FALSE(load.levels.far);
        EXPECT_EQ(load.levels.full.indices.size(), 6u);
    }
}

TEST(MeshFile, ThePlaceholderIsAClosedCubeFacingOut) {
    const content::MeshData cube = content::placeholderMesh();
    // Six faces of two triangles each make 12 triangles, or 36 indices.
    ASSERT_EQ(cube.indices.size(), 36u);
    float volume6 = 0.0f;
    for (std::size_t i = 0; i < cube.indices.size(); i += 3) {
        const glm::vec3 a = cube.vertices[cube.indices[i]].position;
        const glm::vec3 b = cube.vertices[cube.indices[i + 1]].position;
        const glm::vec3 c = cube.vertices[cube.indices[i + 2]].position;
        // The cross product of two edges points where the winding faces; a positive dot product
        // means that it agrees with the stored normal.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), cube.vertices[cube.indices[i]].normal), 0.0f);
        // a · (b × c) is six times the signed volume of the tetrahedron between the origin and the
        // triangle. Over a closed surface wound outwards the terms add up to six times the
        // enclosed volume, so a unit cube gives 6 wherever it stands, and one wound inwards would
        // give -6.
        volume6 += glm::dot(a, glm::cross(b, c));
    }
    EXPECT_NEAR(volume6, 6.0f, 1e-5f);
}

} // namespace
