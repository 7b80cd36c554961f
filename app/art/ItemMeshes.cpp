/*
 * Builds the coin, the weapons, the brick wall and the spark out of MeshBuilder primitives. Round
 * parts are given as height and radius profiles that addTurned makes into rings and lofts. The
 * builder bakes its current colour into the vertices as faces are added, so each setColor call
 * comes before the parts it colours, and a change of colour means starting a new primitive. Each
 * maker uses its own builder and moves the finished mesh out of it.
 */
#include "app/art/ItemMeshes.hpp"

#include <initializer_list>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/art/MeshBuilder.hpp"

namespace app::art {
namespace {

struct ProfilePoint {
    float height;
    float radius;
};

// Solid of revolution about +Y through the profile points (bottom first).
void addTurned(MeshBuilder& builder, std::initializer_list<ProfilePoint> profile, int sides) {
    // Heights may repeat but must not fall from one point to the next, or the side faces would
    // point inwards. Two points at the same height make a flat step, as between radius 0.42 and
    // 0.5 on the coin.
    std::vector<Ring> rings;
    for (const ProfilePoint& point : profile) {
        rings.push_back(regularRing(point.height, point.radius, point.radius, sides));
    }
    builder.loft(rings);
}

constexpr glm::vec3 kBrick{0.72f, 0.3f, 0.22f};
constexpr glm::vec3 kMortar{0.74f, 0.71f, 0.66f};

} // namespace

Mesh makeCoin() {
    MeshBuilder builder;
    // With the top light on, the upright faces have normal.y = 0 and would be tinted 0.89 instead
    // of staying white.
    builder.setTopLight(false);
    // Turned about +Y, then stood up so the faces look along Z.
    builder.setTransform(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {1, 0, 0}));
    addTurned(
        builder,
        {{-0.06f, 0.36f}, {-0.045f, 0.42f}, {-0.045f, 0.5f}, {0.045f, 0.5f}, {0.045f, 0.42f}, {0.06f, 0.36f}},
        14);
    return std::move(builder).build();
}

Mesh makeWeaponBat() {
    MeshBuilder builder;
    builder.setColor(glm::vec3(0.2f, 0.2f, 0.22f));
    addTurned(builder, {{-0.1f, 0.03f}, {-0.085f, 0.038f}, {-0.07f, 0.024f}, {0.16f, 0.024f}}, 8);
    builder.setColor(glm::vec3(0.86f, 0.68f, 0.44f));
    // Starts at the height and radius where the handle ended, 0.16 and 0.024, so the surfaces
    // meet. The caps that both lofts add there are hidden inside.
    addTurned(builder, {{0.16f, 0.024f}, {0.45f, 0.032f}, {0.72f, 0.05f}, {0.86f, 0.052f}, {0.9f, 0.04f}}, 8);
    return std::move(builder).build();
}

Mesh makeWeaponSword() {
    MeshBuilder builder;
    const glm::vec3 gold{0.92f, 0.74f, 0.3f};
    builder.setColor(gold);
    builder.sphere({0.0f, -0.11f, 0.0f}, glm::vec3(0.03f), 4, 6);
    builder.setColor(glm::vec3(0.36f, 0.22f, 0.13f));
    // The parts stack without gaps: the grip rises from -0.09 to 0.08 where the guard begins, and
    // the blade starts at 0.11 on top of the guard. The lower end sinks into the pommel, which
    // reaches up to -0.08.
    builder.frustum({0.0f, -0.09f, 0.0f}, 0.17f, 0.02f, 0.022f, 6);
    builder.setColor(gold);
    builder.box({-0.12f, 0.08f, -0.025f}, {0.12f, 0.11f, 0.025f});
    // Diamond cross-section gives the blade a lit and a shaded bevel on each side.
    builder.setColor(glm::vec3(0.84f, 0.87f, 0.92f));
    // Four sides put the corners on the X and Z axes, so unequal radii give a flat diamond. The
    // last ring is tiny but not zero, which leaves a very small cap as the point.
    const Ring blade[] = {regularRing(0.11f, 0.036f, 0.009f, 4), regularRing(0.82f, 0.034f, 0.008f, 4),
                          regularRing(0.94f, 0.002f, 0.001f, 4)};
    builder.loft(blade);
    return std::move(builder).build();
}

Mesh makeWeaponBottle() {
    MeshBuilder builder;
    const glm::vec3 glass{0.24f, 0.58f, 0.34f};
    builder.setColor(glass * 0.8f);
    addTurned(builder, {{-0.08f, 0.03f}, {-0.05f, 0.03f}}, 8);
    builder.setColor(glass);
    addTurned(builder, {{-0.05f, 0.025f}, {0.2f, 0.028f}, {0.34f, 0.07f}, {0.45f, 0.075f}}, 8);
    builder.setColor(glm::vec3(0.92f, 0.86f, 0.68f));
    // A radius 0.001 larger than the glass next to it makes the label stand slightly proud.
    addTurned(builder, {{0.45f, 0.076f}, {0.62f, 0.076f}}, 8);
    builder.setColor(glass);
    addTurned(builder, {{0.62f, 0.075f}, {0.8f, 0.075f}, {0.82f, 0.06f}}, 8);
    return std::move(builder).build();
}

Mesh makeWeaponPipe() {
    MeshBuilder builder;
    const glm::vec3 steel{0.56f, 0.59f, 0.63f};
    builder.setColor(steel * 0.75f);
    // The wider end pieces need no separate step faces, because the caps of their own lofts close
    // the ring between radius 0.03 and 0.042.
    addTurned(builder, {{-0.16f, 0.042f}, {-0.08f, 0.042f}}, 8);
    builder.setColor(steel);
    addTurned(builder, {{-0.08f, 0.03f}, {0.78f, 0.03f}}, 8);
    builder.setColor(steel * 0.75f);
    addTurned(builder, {{0.78f, 0.042f}, {0.86f, 0.042f}, {0.88f, 0.036f}}, 8);
    return std::move(builder).build();
}

Mesh makeObstacleWall() {
    MeshBuilder builder;
    builder.setColor(kMortar);
    // The mortar is thinner than the bricks, 0.1 against 0.12 on each side, so the joints look
    // recessed.
    builder.box({-0.48f, 0.0f, -0.1f}, {0.48f, 0.98f, 0.1f});
    constexpr int kRows = 5;
    constexpr float kRowHeight = 1.0f / kRows;
    constexpr float kBrickLength = 0.25f;
    constexpr float kGap = 0.018f;
    uint32_t brick = 0;
    for (int row = 0; row < kRows; ++row) {
        const float bottom = static_cast<float>(row) * kRowHeight;
        // Every other course starts half a brick in, as a bond would.
        float left = row % 2 == 0 ? -0.5f : -0.5f - kBrickLength * 0.5f;
        for (; left < 0.5f; left += kBrickLength) {
            // Clamping trims bricks that pass the wall's ends. In odd rows the first one starts at
            // -0.625 and is cut to run from -0.491 to -0.384, so those rows hold five pieces and
            // even rows four.
            const float from = std::max(left, -0.5f) + kGap * 0.5f;
            const float to = std::min(left + kBrickLength, 0.5f) - kGap * 0.5f;
            // The remainder cycles through 0, 2, 4, 1, 3, giving shades 0.86, 0.93, 1.0, 0.895 and
            // 0.965. Neighbours differ, yet the wall comes out the same on each build.
            const float shade = 0.86f + 0.14f * static_cast<float>((brick++ * 7u) % 5u) / 4.0f;
            builder.setColor(kBrick * shade);
            builder.box({from, bottom + kGap * 0.5f, -0.12f}, {to, bottom + kRowHeight - kGap * 0.5f, 0.12f});
        }
    }
    return std::move(builder).build();
}

Mesh makeEffectSpark() {
    MeshBuilder builder;
    constexpr float kCore = 0.1f;
    constexpr float kReach = 0.5f;
    // A spike on each face of a small cube: the cube's faces are replaced, so the star stays closed.
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            std::vector<glm::vec3> base;
            for (const glm::vec2 corner :
                 {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, -1)}) {
                glm::vec3 point{0.0f};
                point[axis] = side * kCore;
                point[u] = corner.x * kCore;
                point[v] = corner.y * kCore;
                base.push_back(point);
            }
            glm::vec3 tip{0.0f};
            tip[axis] = side * kReach;
            for (size_t i = 0; i < base.size(); ++i) {
                const glm::vec3& a = base[i];
                const glm::vec3& b = base[(i + 1) % base.size()];
                // Orient each side away from the centre whatever the corner order.
                const glm::vec3 normal = glm::cross(b - a, tip - a);
                // a + b + tip is three times the triangle's centroid, so it points outwards from
                // the origin. The test works only because the star is centred there.
                if (glm::dot(normal, a + b + tip) > 0.0f) {
                    builder.triangle(a, b, tip);
                } else {
                    builder.triangle(b, a, tip);
                }
            }
        }
    }
    return std::move(builder).build();
}

} // namespace app::art
