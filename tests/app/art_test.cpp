// The shipped art as the game reads it: every mesh of art/art.json from its glTF file, every icon
// rasterised from its SVG picture; and what the game does with a missing or broken file.
#include "app/SkyBand.hpp"
#include "app/art/ArtFolder.hpp"
#include "app/art/Shape.hpp"
#include "board/BlockKinds.hpp"
#include "content/ArtFiles.hpp"
#include "content/MeshFile.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using content::MeshData;
using content::MeshVertex;

// Read once, on the first call, and shared by the tests of this program. Problems in the catalogue
// therefore count against whichever test asks first.
const content::ArtCatalogue& catalogue() {
    static const content::ArtCatalogue shipped = [] {
        std::vector<std::string> problems;
        content::ArtCatalogue read =
            content::readArtCatalogue(engine::Resources(VREL_TEST_CONTENT_DIR), problems);
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        return read;
    }();
    return shipped;
}

// Loads a mesh on first use and keeps it. Map nodes do not move, so a returned reference stays
// valid while later calls add meshes. An unknown or faulty mesh is kept as well: its failure is
// reported once, and later calls return the same stored data without a new report.
const MeshData& mesh(std::string_view name) {
    static std::map<std::string, MeshData, std::less<>> loaded;
    if (auto found = loaded.find(name); found != loaded.end())
        return found->second;
    const auto entry = catalogue().meshes.find(name);
    MeshData data;
    if (entry == catalogue().meshes.end()) {
        ADD_FAILURE() << "no mesh " << name << " in the catalogue";
    } else {
        content::MeshLoad load =
            content::loadMeshFile(fs::path(VREL_TEST_CONTENT_DIR) / entry->second.path, entry->second.mesh);
        EXPECT_EQ(load.fault, "") << name;
        data = std::move(load.mesh);
    }
    return loaded.emplace(std::string(name), std::move(data)).first->second;
}

app::art::Shape shape(std::string_view name) {
    const auto entry = catalogue().icons.find(name);
    std::string text;
    // The order matters: the entry is dereferenced only after the first test has shown that the
    // name is listed.
    if (entry == catalogue().icons.end() ||
        !content::readArtFile(fs::path(VREL_TEST_CONTENT_DIR) / entry->second, text)) {
        ADD_FAILURE() << "no icon " << name;
        return {};
    }
    return app::art::shapeFromSvg(text);
}

// Rasterised pixels, bottom row first, with premultiplied alpha.
struct Pixels {
    glm::ivec2 size;
    std::vector<std::uint8_t> rgba;
    // The caller must keep x and y inside the picture, as nothing is checked here. In a picture 24
    // wide, pixel (2, 1) has its alpha at byte (24 + 2) * 4 + 3 = 107.
    float alpha(int x, int y) const {
        return rgba[static_cast<std::size_t>((y * size.x + x) * 4 + 3)] / 255.0f;
    }
};

Pixels raster(const app::art::Shape& s, glm::ivec2 size) {
    Pixels pixels{size, {}};
    EXPECT_TRUE(s.rasterise(size, pixels.rgba));
    return pixels;
}

// A NaN channel fails too, because comparisons with it are false.
bool isColor(glm::vec4 color) {
    return glm::all(glm::greaterThanEqual(color, glm::vec4(0.0f))) &&
           glm::all(glm::lessThanEqual(color, glm::vec4(1.0f)));
}

// Here first is a position in the index list, not a triangle number: it must be a multiple of 3
// with two more indices after it.
std::array<glm::vec3, 3> corners(const MeshData& m, std::size_t first) {
    return {m.vertices[m.indices[first]].position, m.vertices[m.indices[first + 1]].position,
            m.vertices[m.indices[first + 2]].position};
}

// Twice the area vector of a triangle; its direction is the winding's front side.
glm::vec3 areaVector(const std::array<glm::vec3, 3>& triangle) {
    return glm::cross(triangle[1] - triangle[0], triangle[2] - triangle[0]);
}

// Six times the enclosed volume, positive when the faces point outward.
float signedVolume6(const MeshData& m) {
    float volume = 0.0f;
    // Adding 2 on the left, instead of subtracting it from the unsigned size, keeps the loop from
    // running on an empty mesh.
    for (std::size_t first = 0; first + 2 < m.indices.size(); first += 3) {
        const auto triangle = corners(m, first);
        // Each term is six times the signed volume of the tetrahedron between the origin and the
        // face. On a closed mesh the parts outside the body cancel, so the origin need not lie
        // inside it.
        volume += glm::dot(triangle[0], glm::cross(triangle[1], triangle[2]));
    }
    return volume;
}

// Flux of the faces through the given axis: the area they show to that side, minus what they turn away.
float faceArea(const MeshData& m, glm::vec3 axis) {
    // The axis must have length 1 for the result to be an area. A 1 x 1 square facing along the
    // axis gives 1, and the same square turned round gives -1.
    float area = 0.0f;
    for (std::size_t first = 0; first + 2 < m.indices.size(); first += 3)
        area += 0.5f * glm::dot(areaVector(corners(m, first)), axis);
    return area;
}

// These meshes are not closed, so they are left out of the outward-volume check. A new open mesh
// has to be added here, or it is judged as a solid.
bool isOpenPiece(std::string_view name) {
    return name == "sky.dome" || name == "track.road" || name == "track.ground" || name == "building.windows";
}

TEST(ArtMeshes, EveryMeshIsWellFormedAndFlatShaded) {
    std::size_t triangles = 0;
    ASSERT_FALSE(catalogue().meshes.empty());
    for (const auto& [name, entry] : catalogue().meshes) {
        // Names the mesh in failures below. The ASSERT checks end the whole test, so meshes after
        // a failing one are not looked at.
        SCOPED_TRACE(name);
        const MeshData& m = mesh(name);
        ASSERT_FALSE(m.indices.empty());
        EXPECT_FALSE(m.slot.empty()) << "every mesh names the material slot that paints it";
        triangles += m.indices.size() / 3;
        for (const MeshVertex& vertex : m.vertices) {
            EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
            EXPECT_TRUE(isColor(vertex.color));
        }
        for (std::size_t first = 0; first < m.indices.size(); first += 3) {
            const glm::vec3 area = areaVector(corners(m, first));
            // Must come before the normalize below, which would divide by zero for a triangle
            // without area. The 0.999 there allows about 2.6 degrees between a vertex normal and
            // its face.
            ASSERT_GT(glm::length(area), 1e-8f) << "degenerate triangle " << first / 3;
            // Back-face culling and lighting both rely on normals that agree with the winding.
            for (std::size_t corner = 0; corner < 3; ++corner)
                ASSERT_GT(glm::dot(glm::normalize(area), m.vertices[m.indices[first + corner]].normal),
                          0.999f)
                    << "triangle " << first / 3;
        }
    }
    // The limit is for all meshes of the catalogue together, not for each.
    EXPECT_LT(triangles, 20000u);
}

TEST(ArtMeshes, SolidsFaceOutwardAndOpenPiecesFaceTheirViewer) {
    for (const auto& [name, entry] : catalogue().meshes) {
        if (!isOpenPiece(name)) {
            EXPECT_GT(signedVolume6(mesh(name)), 0.0f) << name << " has faces turned inward";
        }
    }
    // A piece turned the wrong way gives a negative area, so the one bound checks both its
    // direction and its size.
    struct Case {
        std::string_view name;
        glm::vec3 side;
        float minArea;
    };
    for (const Case& c : {Case{"track.road", {0, 1, 0}, 0.8f}, Case{"track.ground", {0, 1, 0}, 0.99f},
                          Case{"building.windows", {0, 0, 1}, 0.4f}})
        EXPECT_GT(faceArea(mesh(c.name), c.side), c.minArea) << c.name;
}

TEST(ArtMeshes, SkyIsSeenFromInsideWithElevationInAlpha) {
    const MeshData& sky = mesh("sky.dome");
    // A face whose front looks at the origin adds a negative volume, which is what a viewer
    // standing there needs once back faces are culled.
    EXPECT_LT(signedVolume6(sky), 0.0f);
    float highest = 0.0f;
    for (const MeshVertex& vertex : sky.vertices) {
        // Alpha carries the height, held at 0 below the horizon: a vertex at y = 0.5 stores 0.5,
        // one at y = -0.3 stores 0.
        EXPECT_NEAR(vertex.color.a, std::clamp(vertex.position.y, 0.0f, 1.0f), 1e-5f);
        highest = std::max(highest, vertex.color.a);
    }
    EXPECT_NEAR(highest, 1.0f, 1e-5f);
}

// Below the horizon the dome must be one colour for the renderer to raise its lower corners up to
// where the ground hides it: no face may reach across the horizon, or raising would bend the
// gradient above it.
TEST(ArtMeshes, SkyHasNoFaceAcrossTheHorizon) {
    const MeshData& sky = mesh("sky.dome");
    for (std::size_t first = 0; first + 2 < sky.indices.size(); first += 3) {
        const auto [a, b, c] = corners(sky, first);
        const float lowest = std::min({a.y, b.y, c.y});
        const float highest = std::max({a.y, b.y, c.y});
        // Touching the horizon is allowed. Heights of 0, 0.2 and 0.3 pass, while -0.1, 0 and 0.2
        // fail.
        EXPECT_FALSE(lowest < -1e-5f && highest > 1e-5f) << "face " << first / 3;
    }
}

// The ground is what hides the dome's lower part from the renderer's cut.
TEST(ArtMeshes, TheGroundFillsItsFootprint) {
    EXPECT_TRUE(app::measureFloorCover(mesh("track.ground")).fillsFootprint);
}

// The dome stops below the horizon, where the ground takes over; a gap at or just under the horizon
// would show the background through the sky.
TEST(ArtMeshes, SkyCoversEveryDirectionFromJustBelowTheHorizonUp) {
    const MeshData& sky = mesh("sky.dome");
    // Casts a ray from the origin and tells whether some face lies ahead, by the Möller-Trumbore
    // test. It ignores which side of the face is hit; the winding has its own test.
    const auto hits = [&](glm::vec3 direction) {
        for (std::size_t first = 0; first + 2 < sky.indices.size(); first += 3) {
            const auto [a, b, c] = corners(sky, first);
            const glm::vec3 ab = b - a;
            const glm::vec3 ac = c - a;
            const glm::vec3 p = glm::cross(direction, ac);
            const float det = glm::dot(ab, p);
            // The ray runs parallel to the face, and dividing by det would give nonsense.
            if (std::abs(det) < 1e-9f)
                continue;
            const glm::vec3 t = -a;
            const float u = glm::dot(t, p) / det;
            const glm::vec3 q = glm::cross(t, ab);
            const float v = glm::dot(direction, q) / det;
            // The small slack keeps a ray along a shared edge from slipping between two faces. The
            // last term is the distance along the ray, which rules out faces behind the viewer.
            if (u >= -1e-5f && v >= -1e-5f && u + v <= 1 + 1e-5f && glm::dot(ac, q) / det > 0)
                return true;
        }
        return false;
    };
    // Eight elevations by 48 azimuths make 384 rays, so a hole narrower than their spacing can go
    // unnoticed.
    for (const float elevation : {-20.0f, -10.0f, -1.0f, 0.0f, 1.0f, 30.0f, 60.0f, 89.0f}) {
        for (float azimuth = 0; azimuth < 360; azimuth += 7.5f) {
            const float up = glm::radians(elevation);
            const float around = glm::radians(azimuth);
            const glm::vec3 direction{std::cos(up) * std::cos(around), std::sin(up),
                                      std::cos(up) * std::sin(around)};
            EXPECT_TRUE(hits(direction)) << "elevation " << elevation << ", azimuth " << azimuth;
        }
    }
}

TEST(ArtMeshes, FigurePartsTurnAboutJointsInsideThem) {
    for (const auto& [name, entry] : catalogue().meshes) {
        if (!name.starts_with("figure.") || name == "figure.hair")
            continue;
        // The joint is the mesh's origin, and it is tested against the bounding box, not the
        // surface. A mesh without vertices keeps these starting values and fails.
        glm::vec3 low{1e9f};
        glm::vec3 high{-1e9f};
        for (const MeshVertex& vertex : mesh(name).vertices) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        EXPECT_TRUE(glm::all(glm::lessThanEqual(low, glm::vec3(0.0f))) &&
                    glm::all(glm::greaterThanEqual(high, glm::vec3(0.0f))))
            << name << " does not contain its joint";
    }
}

TEST(ArtIcons, EveryIconRasterisesAndShowsSomething) {
    ASSERT_FALSE(catalogue().icons.empty());
    for (const auto& [name, file] : catalogue().icons) {
        // The picture has 576 pixels, and the sum below must exceed the worth of four opaque ones.
        const Pixels pixels = raster(shape(name), {24, 24});
        float shown = 0.0f;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                shown += pixels.alpha(x, y);
        EXPECT_GT(shown, 4.0f) << name << " draws next to nothing";
    }
}

TEST(ArtIcons, DrawsTheIconOfEveryBlockKind) {
    // This asks only that the name is in the catalogue; the test above draws the icons listed
    // there. Kinds without an icon name are passed over.
    for (const blockkinds::Row& kind : blockkinds::all()) {
        if (!kind.icon.empty()) {
            EXPECT_TRUE(catalogue().icons.contains(kind.icon)) << kind.name << " has no art";
        }
    }
}

TEST(ArtIcons, SoftShapesFadeOutTowardTheirEdge) {
    constexpr int side = 128;
    for (const std::string_view name : {"block.glow", "particle.dot"}) {
        SCOPED_TRACE(name);
        const Pixels pixels = raster(shape(name), {side, side});
        EXPECT_GT(pixels.alpha(side / 2, side / 2), 0.97f);
        for (int ray = 0; ray < 16; ++ray) {
            const float angle = 6.2831853f * static_cast<float>(ray) / 16.0f;
            const glm::vec2 direction{std::cos(angle), std::sin(angle)};
            float previous = 1.0f;
            float last = 1.0f;
            // Distance is a share of the side, so a step is 0.64 of a pixel. The corner lies at
            // about 0.707, so every ray leaves the picture before 0.75 and last holds its
            // outermost pixel.
            for (float distance = 0.0f; distance < 0.75f; distance += 0.005f) {
                const glm::ivec2 at = glm::ivec2(glm::vec2(side / 2) + direction * distance * float(side));
                if (at.x < 0 || at.y < 0 || at.x >= side || at.y >= side)
                    break;
                const float alpha = pixels.alpha(at.x, at.y);
                // The slack is about five of 255 alpha levels, enough for rounding but not for a
                // visible ring.
                EXPECT_LE(alpha, previous + 0.02f) << "ray " << ray << " at " << distance;
                previous = alpha;
                last = alpha;
            }
            EXPECT_LT(last, 0.08f) << "ray " << ray << " ends in a hard edge";
        }
    }
}

// Colour-blind players tell the block kinds apart by outline alone, so the silhouettes of the kinds
// that chain by colour must differ over a good part of the cell, not just in a detail.
TEST(ArtIcons, BlockKindsDifferBySilhouetteAlone) {
    constexpr int side = 32;
    using Mask = std::bitset<side * side>;
    std::vector<std::string_view> kinds;
    for (const blockkinds::Row& kind : blockkinds::all())
        if (!kind.colorKey.empty())
            kinds.push_back(kind.icon);
    // With fewer than two kinds the comparison of pairs would pass without comparing anything.
    ASSERT_GE(kinds.size(), 2u);
    std::vector<Mask> masks(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const Pixels pixels = raster(shape(kinds[i]), {side, side});
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                masks[i][static_cast<std::size_t>(y * side + x)] = pixels.alpha(x, y) > 0.5f;
        // Of 1024 pixels, between 308 and 819 must be more than half opaque.
        const double filled = static_cast<double>(masks[i].count()) / (side * side);
        EXPECT_GT(filled, 0.3) << kinds[i] << " is too thin to read on a small cell";
        EXPECT_LT(filled, 0.8) << kinds[i] << " fills its cell like a plain tile";
    }
    for (std::size_t i = 0; i < kinds.size(); ++i)
        for (std::size_t j = i + 1; j < kinds.size(); ++j) {
            // Two masks of 400 pixels that share 300 differ in 200 of 500, or 0.4, and pass.
            // Sharing 350, they differ in 100 of 450, about 0.22, and fail.
            const double differing = static_cast<double>((masks[i] ^ masks[j]).count());
            const double either = static_cast<double>((masks[i] | masks[j]).count());
            EXPECT_GT(differing / either, 0.3) << kinds[i] << " and " << kinds[j] << " look alike";
        }
}

TEST(ArtShape, StretchesToTheRectangleBottomRowFirstWithPremultipliedAlpha) {
    // The top-left quarter red, the top-right quarter half-transparent white, the bottom half clear.
    const app::art::Shape s = app::art::shapeFromSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
        R"(<path fill="#ff0000" d="M0 0H5V5H0Z"/><path fill="#ffffff" fill-opacity="0.5" d="M5 0H10V5H5Z"/></svg>)");
    // The square picture is squeezed into 8 x 2, so in row 1 red covers pixels 0 to 3 and white 4
    // to 7, while row 0 stays clear.
    const Pixels pixels = raster(s, {8, 2});
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &pixels.rgba[static_cast<std::size_t>((y * 8 + x) * 4)];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0, 0), (std::array<int, 4>{0, 0, 0, 0})) << "row 0 is the bottom";
    EXPECT_EQ(at(1, 1), (std::array<int, 4>{255, 0, 0, 255}));
    const std::array<int, 4> half = at(6, 1);
    // Half of 255 is 127.5, and either rounding is accepted. White premultiplied by its alpha has
    // channels equal to that alpha.
    EXPECT_NEAR(half[3], 128, 2);
    EXPECT_NEAR(half[0], half[3], 1) << "colours are premultiplied";
    EXPECT_EQ(at(3, 1)[0], 255) << "the picture stretches across the full width";
}

// Builds a small art folder with one good icon, one broken icon, and an icon and a mesh that are
// listed but have no file. The default logger is swapped for one that writes to a string, and the
// destructor puts the old one back for the tests that follow.
class ArtFolderFaults : public testing::Test {
protected:
    ArtFolderFaults() {
        // An output stream does not create folders, so this has to come before the first write.
        fs::create_directories(dir.path() / "art");
        write("art/art.json", R"({"icons": {"fine": "fine.svg", "gone": "gone.svg", "broken": "broken.svg"},
            "meshes": {"gone": {"file": "gone.gltf", "mesh": "gone"}}})");
        write("art/fine.svg", R"(<svg viewBox="0 0 4 4"><path d="M0 0H4V4Z"/></svg>)");
        write("art/broken.svg", R"(<svg viewBox="0 0 4 4"><path d="M0 0H4V4Z"/>)");
        logger = std::make_shared<spdlog::logger>("capture",
                                                  std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
        // Must be fetched before the swap, or the destructor would restore the capturing logger.
        previous = spdlog::default_logger();
        spdlog::set_default_logger(logger);
    }
    ~ArtFolderFaults() override { spdlog::set_default_logger(previous); }

    void write(const char* file, const char* text) { std::ofstream(dir.path() / file) << text; }

    testing_support::TempDir dir;
    // The sink keeps a reference to this stream. Members are destroyed in reverse order, so
    // declaring it before the loggers keeps it alive until they are gone.
    std::ostringstream log;
    std::shared_ptr<spdlog::logger> logger, previous;
};

TEST_F(ArtFolderFaults, AMissingOrBrokenFileIsLoggedByPathAndShownAsAPlaceholder) {
    app::art::ArtFolder art(dir.path());
    // Shows that a good file does not give the placeholder; without this the comparisons below
    // would prove little.
    EXPECT_NE(art.loadShape("fine").svg, app::art::placeholderShape().svg);
    struct Case {
        const char* name;
        std::string logged;
    };
    for (const Case& c :
         {Case{"gone", (dir.path() / "art/gone.svg").string() + ": no such file"},
          Case{"broken", (dir.path() / "art/broken.svg").string() + ": <svg> is never closed"},
          Case{"unlisted", "no icon named 'unlisted' in " + (dir.path() / "art/art.json").string()}}) {
        EXPECT_EQ(art.loadShape(c.name).svg, app::art::placeholderShape().svg) << c.name;
        // The log is not cleared between cases, so each one looks for its own text, path included.
        EXPECT_NE(log.str().find(c.logged), std::string::npos) << log.str();
    }
    // The placeholder mesh is recognised by its material slot.
    EXPECT_EQ(art.loadMesh("gone").full.slot, content::placeholderMesh().slot);
    EXPECT_NE(log.str().find((dir.path() / "art/gone.gltf").string() + ": no such file"), std::string::npos)
        << log.str();
    // The placeholder itself must draw, loudly.
    const Pixels pixels = raster(app::art::placeholderShape(), {8, 8});
    EXPECT_EQ(pixels.rgba[0], 255);
    EXPECT_EQ(pixels.rgba[1], 0);
}

} // namespace
