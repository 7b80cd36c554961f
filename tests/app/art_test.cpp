#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/art/IconLibrary.hpp"
#include "app/art/MeshLibrary.hpp"
#include "app/art/Svg.hpp"
#include "app/art/Triangulate.hpp"
#include "board/BlockKinds.hpp"

namespace app::art {
namespace {

using namespace std::string_view_literals;

constexpr std::array kMeshNames = {
    "figure.head"sv,    "figure.torso"sv,   "figure.pelvis"sv,    "figure.upperArm"sv,
    "figure.forearm"sv, "figure.fist"sv,    "figure.thigh"sv,     "figure.shin"sv,
    "figure.foot"sv,    "figure.hair"sv,    "track.road"sv,       "track.ground"sv,
    "building.block"sv, "building.tower"sv, "building.stepped"sv, "building.windows"sv,
    "prop.lamp"sv,      "prop.crate"sv,     "prop.barrier"sv,     "prop.tree"sv,
    "prop.bench"sv,     "prop.cone"sv,      "sky.dome"sv,         "coin"sv,
    "weapon.bat"sv,     "weapon.sword"sv,   "weapon.bottle"sv,    "weapon.pipe"sv,
    "obstacle.wall"sv,  "effect.spark"sv};

constexpr std::array kShapeNames = {
    "block.fist"sv,
    "block.fistDown"sv,
    "block.kick"sv,
    "block.heart"sv,
    "block.bonus"sv,
    "block.frame"sv,
    "block.frameRound"sv,
    "block.glow"sv,
    "block.outline"sv,
    "block.outlineCircle"sv,
    "block.tile"sv,
    "blocker"sv,
    "cover"sv,
    "cover.cracks"sv,
    "ui.panel"sv,
    "ui.bar"sv,
    "ui.circle"sv,
    "ui.star"sv,
    "ui.check"sv,
    "ui.gear"sv,
    "ui.pointer"sv,
    "ui.coin"sv,
    "ui.sword"sv,
    "ui.bat"sv,
    "ui.bottle"sv,
    "ui.pipe"sv,
    "ui.skull"sv,
    "ui.progressComplete"sv,
    "ui.progressCurrent"sv,
    "ui.progressPlain"sv,
    "particle.dot"sv,
    "particle.shard"sv,
    "app.icon"sv,
};

const Mesh& mesh(std::string_view name) {
    const Mesh* found = findMesh(name);
    EXPECT_NE(found, nullptr) << name;
    static const Mesh empty;
    return found ? *found : empty;
}

const Shape& shape(std::string_view name) {
    const Shape* found = findShape(name);
    EXPECT_NE(found, nullptr) << name;
    static const Shape empty;
    return found ? *found : empty;
}

bool isColor(glm::vec4 color) {
    return glm::all(glm::greaterThanEqual(color, glm::vec4(0.0f))) &&
           glm::all(glm::lessThanEqual(color, glm::vec4(1.0f)));
}

// Corners of triangle `first / 3` of a mesh.
std::array<glm::vec3, 3> corners(const Mesh& mesh, size_t first) {
    return {mesh.vertices[mesh.indices[first]].position, mesh.vertices[mesh.indices[first + 1]].position,
            mesh.vertices[mesh.indices[first + 2]].position};
}

// Twice the area vector of a triangle; its direction is the winding's front side.
glm::vec3 areaVector(const std::array<glm::vec3, 3>& triangle) {
    return glm::cross(triangle[1] - triangle[0], triangle[2] - triangle[0]);
}

// Six times the enclosed volume, positive when the faces point outward.
float signedVolume6(const Mesh& mesh) {
    float volume = 0.0f;
    for (size_t first = 0; first + 2 < mesh.indices.size(); first += 3) {
        const auto triangle = corners(mesh, first);
        volume += glm::dot(triangle[0], glm::cross(triangle[1], triangle[2]));
    }
    return volume;
}

// Flux of the faces through the given axis: the area they show to that side, minus what they turn away.
float faceArea(const Mesh& mesh, glm::vec3 axis) {
    float area = 0.0f;
    for (size_t first = 0; first + 2 < mesh.indices.size(); first += 3) {
        area += 0.5f * glm::dot(areaVector(corners(mesh, first)), axis);
    }
    return area;
}

TEST(MeshLibrary, NamesTheWholeSetAndNothingElse) {
    const std::set<std::string_view> listed(meshNames().begin(), meshNames().end());
    EXPECT_EQ(listed, std::set<std::string_view>(kMeshNames.begin(), kMeshNames.end()));
    for (const std::string_view name : kMeshNames) {
        EXPECT_EQ(findMesh(name), findMesh(name)) << name << " must be built once and kept";
    }
    EXPECT_EQ(findMesh("figure.tail"), nullptr);
    EXPECT_EQ(findMesh(""), nullptr);
}

TEST(MeshLibrary, EveryMeshIsWellFormedAndFlatShaded) {
    size_t triangles = 0;
    for (const std::string_view name : kMeshNames) {
        SCOPED_TRACE(name);
        const Mesh& m = mesh(name);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        triangles += m.indices.size() / 3;
        for (const uint32_t index : m.indices) {
            ASSERT_LT(index, m.vertices.size());
        }
        for (const Vertex& vertex : m.vertices) {
            EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
            EXPECT_TRUE(isColor(vertex.color));
        }
        for (size_t first = 0; first < m.indices.size(); first += 3) {
            const glm::vec3 area = areaVector(corners(m, first));
            ASSERT_GT(glm::length(area), 1e-8f) << "degenerate triangle " << first / 3;
            // Back-face culling and lighting both rely on normals that agree with the winding.
            for (size_t corner = 0; corner < 3; ++corner) {
                ASSERT_GT(glm::dot(glm::normalize(area), m.vertices[m.indices[first + corner]].normal),
                          0.999f)
                    << "triangle " << first / 3;
            }
        }
    }
    EXPECT_LT(triangles, 20000u);
}

TEST(MeshLibrary, SolidsFaceOutward) {
    for (const std::string_view name : kMeshNames) {
        if (name == "sky.dome" || name == "track.road" || name == "track.ground" ||
            name == "building.windows") {
            continue;
        }
        EXPECT_GT(signedVolume6(mesh(name)), 0.0f) << name << " has faces turned inward";
    }
}

TEST(MeshLibrary, OpenPiecesFaceTheirViewer) {
    struct Case {
        std::string_view name;
        glm::vec3 side;
        float minArea;
    };
    for (const Case& c : {Case{"track.road", {0, 1, 0}, 0.8f}, Case{"track.ground", {0, 1, 0}, 0.99f},
                          Case{"building.windows", {0, 0, 1}, 0.4f}}) {
        EXPECT_GT(faceArea(mesh(c.name), c.side), c.minArea) << c.name;
    }
}

TEST(MeshLibrary, SkyIsSeenFromInsideWithElevationInAlpha) {
    const Mesh& sky = mesh("sky.dome");
    EXPECT_LT(signedVolume6(sky), 0.0f);
    float highest = 0.0f;
    for (const Vertex& vertex : sky.vertices) {
        EXPECT_NEAR(vertex.color.a, std::clamp(vertex.position.y, 0.0f, 1.0f), 1e-5f);
        highest = std::max(highest, vertex.color.a);
    }
    EXPECT_NEAR(highest, 1.0f, 1e-5f);
}

// The dome stops below the horizon, where the ground takes over; a gap at or just under the horizon
// would show the background through the sky.
TEST(MeshLibrary, SkyCoversEveryDirectionFromJustBelowTheHorizonUp) {
    const Mesh& sky = mesh("sky.dome");
    const auto hits = [&](glm::vec3 direction) {
        for (size_t first = 0; first + 2 < sky.indices.size(); first += 3) {
            const auto [a, b, c] = corners(sky, first);
            const glm::vec3 ab = b - a;
            const glm::vec3 ac = c - a;
            const glm::vec3 p = glm::cross(direction, ac);
            const float det = glm::dot(ab, p);
            if (std::abs(det) < 1e-9f)
                continue;
            const glm::vec3 t = -a;
            const float u = glm::dot(t, p) / det;
            const glm::vec3 q = glm::cross(t, ab);
            const float v = glm::dot(direction, q) / det;
            if (u >= -1e-5f && v >= -1e-5f && u + v <= 1 + 1e-5f && glm::dot(ac, q) / det > 0)
                return true;
        }
        return false;
    };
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

TEST(MeshLibrary, FigurePartsTurnAboutJointsInsideThem) {
    for (const std::string_view name : kMeshNames) {
        if (!name.starts_with("figure.") || name == "figure.hair") {
            continue;
        }
        glm::vec3 low{1e9f};
        glm::vec3 high{-1e9f};
        for (const Vertex& vertex : mesh(name).vertices) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        EXPECT_TRUE(glm::all(glm::lessThanEqual(low, glm::vec3(0.0f))) &&
                    glm::all(glm::greaterThanEqual(high, glm::vec3(0.0f))))
            << name << " does not contain its joint";
    }
}

TEST(Triangulate, CoversConcaveOutlinesExactly) {
    struct Case {
        std::string_view label;
        std::vector<glm::vec2> polygon;
        size_t maxTriangles;
    };
    const std::vector<Case> cases = {
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4},
        {"clockwise L shape", {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}, 4},
        {"square with a collinear corner", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 3},
        {"arrow", {{0, 0}, {3, 1}, {0, 2}, {1, 1}}, 2},
        {"too few points", {{0, 0}, {1, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<uint32_t> indices = triangulate(c.polygon);
        ASSERT_EQ(indices.size() % 3, 0u);
        ASSERT_LE(indices.size(), c.maxTriangles * 3);
        float covered = 0.0f;
        for (size_t first = 0; first < indices.size(); first += 3) {
            const glm::vec2 triangle[] = {c.polygon[indices[first]], c.polygon[indices[first + 1]],
                                          c.polygon[indices[first + 2]]};
            const float area = signedArea2(triangle);
            EXPECT_GT(area, 0.0f) << "triangles must come out counter-clockwise";
            covered += area;
        }
        EXPECT_NEAR(covered, std::fabs(signedArea2(c.polygon)), 1e-5f);
    }
}

TEST(IconLibrary, NamesTheWholeSetAndNothingElse) {
    const std::set<std::string_view> listed(shapeNames().begin(), shapeNames().end());
    EXPECT_EQ(listed, std::set<std::string_view>(kShapeNames.begin(), kShapeNames.end()));
    EXPECT_EQ(findShape("block.random"), nullptr);
}

TEST(IconLibrary, EveryShapeIsWellFormedInsideTheUnitSquare) {
    for (const std::string_view name : kShapeNames) {
        SCOPED_TRACE(name);
        const Shape& s = shape(name);
        ASSERT_FALSE(s.indices.empty());
        ASSERT_EQ(s.indices.size() % 3, 0u);
        ASSERT_EQ(s.colors.size(), s.positions.size());
        for (const uint32_t index : s.indices) {
            ASSERT_LT(index, s.positions.size());
        }
        for (size_t i = 0; i < s.positions.size(); ++i) {
            EXPECT_LE(std::fabs(s.positions[i].x), 0.5f + 1e-5f) << "vertex " << i;
            EXPECT_LE(std::fabs(s.positions[i].y), 0.5f + 1e-5f) << "vertex " << i;
            EXPECT_TRUE(isColor(s.colors[i])) << "vertex " << i;
        }
        for (size_t first = 0; first < s.indices.size(); first += 3) {
            const glm::vec2 triangle[] = {s.positions[s.indices[first]], s.positions[s.indices[first + 1]],
                                          s.positions[s.indices[first + 2]]};
            ASSERT_GT(signedArea2(triangle), 1e-7f)
                << "triangle " << first / 3 << " is degenerate or clockwise";
        }
    }
}

// Alpha of the topmost triangle under a point (a point on a shared edge counts once, as when drawn).
float paintedAlpha(const Shape& s, glm::vec2 point) {
    float alpha = 0.0f;
    for (size_t first = 0; first + 2 < s.indices.size(); first += 3) {
        const glm::vec2 a = s.positions[s.indices[first]];
        const glm::vec2 b = s.positions[s.indices[first + 1]];
        const glm::vec2 c = s.positions[s.indices[first + 2]];
        const glm::vec2 whole[] = {a, b, c};
        const glm::vec2 facingA[] = {point, b, c};
        const glm::vec2 facingB[] = {a, point, c};
        const float area = signedArea2(whole);
        const float weightA = signedArea2(facingA) / area;
        const float weightB = signedArea2(facingB) / area;
        const float weightC = 1.0f - weightA - weightB;
        if (weightA < -1e-6f || weightB < -1e-6f || weightC < -1e-6f) {
            continue;
        }
        const float painted = weightA * s.colors[s.indices[first]].a +
                              weightB * s.colors[s.indices[first + 1]].a +
                              weightC * s.colors[s.indices[first + 2]].a;
        alpha = painted;
    }
    return alpha;
}

TEST(IconLibrary, SoftShapesFadeOutTowardTheirEdge) {
    for (const std::string_view name : {"block.glow"sv, "particle.dot"sv}) {
        SCOPED_TRACE(name);
        const Shape& s = shape(name);
        EXPECT_GT(paintedAlpha(s, {0.0f, 0.0f}), 0.99f);
        for (int ray = 0; ray < 16; ++ray) {
            const float angle = 6.2831853f * static_cast<float>(ray) / 16.0f;
            const glm::vec2 direction{std::cos(angle), std::sin(angle)};
            float previous = 1.0f;
            float lastPainted = 1.0f;
            for (float distance = 0.0f; distance < 0.75f; distance += 0.01f) {
                const float alpha = paintedAlpha(s, direction * distance);
                EXPECT_LE(alpha, previous + 1e-3f) << "ray " << ray << " at " << distance;
                previous = alpha;
                lastPainted = alpha > 0.0f ? alpha : lastPainted;
            }
            EXPECT_LT(lastPainted, 0.05f) << "ray " << ray << " ends in a hard edge";
        }
    }
}

constexpr int kMaskSize = 32;
using Mask = std::bitset<kMaskSize * kMaskSize>;

// Which cells of a coarse grid the shape covers at all: its silhouette, whatever its shading.
Mask coverage(const Shape& s) {
    Mask mask;
    for (int row = 0; row < kMaskSize; ++row) {
        for (int column = 0; column < kMaskSize; ++column) {
            const glm::vec2 point{(static_cast<float>(column) + 0.5f) / kMaskSize - 0.5f,
                                  0.5f - (static_cast<float>(row) + 0.5f) / kMaskSize};
            for (size_t first = 0; first < s.indices.size() && !mask[row * kMaskSize + column]; first += 3) {
                const glm::vec2 a = s.positions[s.indices[first]];
                const glm::vec2 b = s.positions[s.indices[first + 1]];
                const glm::vec2 c = s.positions[s.indices[first + 2]];
                const glm::vec2 ab[] = {a, b, point};
                const glm::vec2 bc[] = {b, c, point};
                const glm::vec2 ca[] = {c, a, point};
                const bool isInside = signedArea2(ab) >= 0 && signedArea2(bc) >= 0 && signedArea2(ca) >= 0;
                mask[row * kMaskSize + column] = isInside && s.colors[s.indices[first]].a > 0.5f;
            }
        }
    }
    return mask;
}

TEST(IconLibrary, DrawsTheIconOfEveryBlockKind) {
    for (const blockkinds::Row& kind : blockkinds::all()) {
        if (!kind.icon.empty()) {
            EXPECT_NE(findShape(kind.icon), nullptr) << kind.name << " has no art";
        }
    }
}

// Colour-blind players tell the block kinds apart by outline alone, so the silhouettes of the kinds
// that chain by colour must differ over a good part of the cell, not just in a detail.
TEST(IconLibrary, BlockKindsDifferBySilhouetteAlone) {
    std::vector<std::string_view> kinds;
    for (const blockkinds::Row& kind : blockkinds::all())
        if (!kind.colorKey.empty())
            kinds.push_back(kind.icon);
    ASSERT_GE(kinds.size(), 2u);
    std::vector<Mask> masks(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        masks[i] = coverage(shape(kinds[i]));
        const double filled = static_cast<double>(masks[i].count()) / (kMaskSize * kMaskSize);
        EXPECT_GT(filled, 0.3) << kinds[i] << " is too thin to read on a small cell";
        EXPECT_LT(filled, 0.8) << kinds[i] << " fills its cell like a plain tile";
    }
    for (size_t i = 0; i < kinds.size(); ++i) {
        for (size_t j = i + 1; j < kinds.size(); ++j) {
            const double differing = static_cast<double>((masks[i] ^ masks[j]).count());
            const double either = static_cast<double>((masks[i] | masks[j]).count());
            EXPECT_GT(differing / either, 0.3) << kinds[i] << " and " << kinds[j] << " look alike";
        }
    }
}

Shape twoTriangles(glm::vec4 first, glm::vec4 second) {
    return {{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}},
            {0, 1, 2, 0, 2, 3},
            {first, first, (first + second) * 0.5f, second}};
}

size_t count(const std::string& text, std::string_view word) {
    size_t found = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) {
        ++found;
    }
    return found;
}

TEST(Svg, GroupsRunsOfOneColourAndFlipsToPictureAxes) {
    const glm::vec4 white{1.0f};
    const std::string one = toSvg(twoTriangles(white, white), {.size = 100});
    EXPECT_NE(one.find("viewBox=\"0 0 100 100\" stroke=\"none\""), std::string::npos) << "edges would show";
    EXPECT_EQ(count(one, "<path"), 1u);
    EXPECT_NE(one.find("fill=\"#ffffff\" d=\"M0.00 100.00L100.00 100.00L100.00 0.00ZM0.00 100.00"),
              std::string::npos)
        << one;

    const std::string two = toSvg(twoTriangles({1, 0, 0, 1}, {0, 0, 1, 0.5f}), {.size = 100});
    EXPECT_EQ(count(two, "<path"), 2u);
    // Each triangle takes the mean of its corners: (2 red + purple) / 3, then (red + purple + blue) / 3.
    EXPECT_NE(two.find("fill=\"#d5002b\" fill-opacity=\"0.918\""), std::string::npos) << two;
    EXPECT_NE(two.find("fill=\"#800080\" fill-opacity=\"0.749\""), std::string::npos) << two;
}

TEST(Svg, AppliesTheTintAndSkipsInvisibleTriangles) {
    const std::string tinted = toSvg(twoTriangles(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)),
                                     {.size = 10, .tint = {0.5f, 1, 0, 1}});
    EXPECT_EQ(count(tinted, "<path"), 2u) << tinted;
    EXPECT_NE(tinted.find("fill=\"#80ff00\""), std::string::npos) << tinted;

    const std::string hidden = toSvg(twoTriangles(glm::vec4(0.0f), glm::vec4(0.0f)), {.size = 10});
    EXPECT_EQ(count(hidden, "<path"), 0u);
    EXPECT_NE(hidden.find("</svg>"), std::string::npos);
}

} // namespace
} // namespace app::art
