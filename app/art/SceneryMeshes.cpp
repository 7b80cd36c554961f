/*
 * Builds the track tiles, buildings, props and sky dome in code, each mesh from its own function
 * with no shared state. A local MeshBuilder takes a colour, then boxes, quads, frusta and lofts,
 * and is finally moved into build(). Colour and transform stay in force until changed, so they
 * must be set before the geometry they apply to. The sky dome alone reworks its finished mesh,
 * dropping triangles and turning the rest inward.
 */
#include "app/art/SceneryMeshes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/art/MeshBuilder.hpp"

namespace app::art {
namespace {

constexpr glm::vec3 kAsphalt{0.33f, 0.34f, 0.37f};
constexpr glm::vec3 kPaint{0.93f, 0.93f, 0.88f};
constexpr glm::vec3 kKerbRed{0.78f, 0.16f, 0.14f};
constexpr glm::vec3 kMetal{0.3f, 0.32f, 0.35f};
constexpr glm::vec3 kWood{0.74f, 0.52f, 0.3f};
constexpr glm::vec3 kDarkWood{0.52f, 0.35f, 0.19f};
constexpr glm::vec3 kBark{0.45f, 0.31f, 0.19f};
constexpr glm::vec3 kSignalRed{0.85f, 0.15f, 0.12f};
constexpr glm::vec3 kOrange{1.0f, 0.45f, 0.1f};

// Stable pseudo-random value in [0, 1) so the faceting never changes between runs.
float hashUnit(uint32_t value) {
    // The shifts fold high bits into low ones and the multiplies spread them again, so
    // neighbouring inputs give unrelated results. Zero stays zero.
    value ^= value >> 16;
    value *= 0x7feb352du;
    value ^= value >> 15;
    value *= 0x846ca68bu;
    value ^= value >> 16;
    return static_cast<float>(value & 0xffffu) / 65536.0f;
}

// Upward rectangle on the plane y = height.
void flatRect(MeshBuilder& builder, glm::vec2 minXZ, glm::vec2 maxXZ, float height) {
    // Front-left, front-right, back-right, back-left, with +Z as the front: counter-clockwise seen
    // from above, which makes the face point up.
    builder.quad({minXZ.x, height, maxXZ.y}, {maxXZ.x, height, maxXZ.y}, {maxXZ.x, height, minXZ.y},
                 {minXZ.x, height, minXZ.y});
}

// Prism of a profile in the xy plane (counter-clockwise seen from +Z) between two depths.
void extrudeZ(MeshBuilder& builder, std::span<const glm::vec2> profile, float nearZ, float farZ) {
    // Both rings keep the profile's point order, so equal indices face each other. nearZ must be
    // the smaller depth, as swapping the two reverses the winding.
    Ring back;
    Ring front;
    for (const glm::vec2& point : profile) {
        back.push_back({point, nearZ});
        front.push_back({point, farZ});
    }
    const Ring rings[] = {back, front};
    builder.loft(rings);
}

void box(MeshBuilder& builder, glm::vec3 color, glm::vec3 min, glm::vec3 max) {
    builder.setColor(color);
    builder.box(min, max);
}

// Uses the current colour. The identity is put back because callers such as makePropBench go on
// adding untransformed boxes.
void placedBox(MeshBuilder& builder, const glm::mat4& transform, glm::vec3 halfSize) {
    builder.setTransform(transform);
    builder.box(-halfSize, halfSize);
    builder.setTransform(glm::mat4(1.0f));
}

} // namespace

Mesh makeTrackRoad() {
    MeshBuilder builder;
    constexpr float kKerbInner = 0.42f;
    constexpr float kDashHalf = 0.015f;
    // Five rectangles tile the surface without overlap, so the paint can lie at road height
    // without flickering. The dash leaves 0.25 at either end, so repeated tiles show dashes and
    // gaps of 0.5 each.
    builder.setColor(kAsphalt);
    flatRect(builder, {-kKerbInner, -0.5f}, {-kDashHalf, 0.5f}, 0.0f);
    flatRect(builder, {kDashHalf, -0.5f}, {kKerbInner, 0.5f}, 0.0f);
    flatRect(builder, {-kDashHalf, -0.5f}, {kDashHalf, -0.25f}, 0.0f);
    flatRect(builder, {-kDashHalf, 0.25f}, {kDashHalf, 0.5f}, 0.0f);
    builder.setColor(kPaint);
    flatRect(builder, {-kDashHalf, -0.25f}, {kDashHalf, 0.25f}, 0.0f);

    // Half a tile of each colour, so consecutive tiles alternate without a seam.
    const std::array<glm::vec2, 5> leftKerb = {
        {{-0.5f, -0.01f}, {-kKerbInner, -0.01f}, {-kKerbInner, 0.005f}, {-0.445f, 0.035f}, {-0.5f, 0.035f}}};
    // Negating x also reverses the winding, so the points are read backwards to stay
    // counter-clockwise for extrudeZ. The last left point (-0.5, 0.035) becomes the first right
    // point (0.5, 0.035).
    const auto rightKerb = [&] {
        std::array<glm::vec2, leftKerb.size()> mirrored;
        std::transform(leftKerb.rbegin(), leftKerb.rend(), mirrored.begin(),
                       [](glm::vec2 point) { return glm::vec2(-point.x, point.y); });
        return mirrored;
    }();
    for (const auto* profile : {&leftKerb, &rightKerb}) {
        builder.setColor(kKerbRed);
        extrudeZ(builder, *profile, -0.5f, 0.0f);
        builder.setColor(kPaint);
        extrudeZ(builder, *profile, 0.0f, 0.5f);
    }
    return std::move(builder).build();
}

Mesh makeTrackGround() {
    MeshBuilder builder;
    constexpr int kCells = 4;
    // The height depends on the grid indices alone, so cells sharing a corner get the same point
    // and no crack opens. Inner corners move by -0.015 up to just under 0.015.
    auto corner = [](int i, int j) {
        const bool isEdge = i == 0 || j == 0 || i == kCells || j == kCells;
        const float lift = isEdge ? 0.0f : 0.03f * (hashUnit(static_cast<uint32_t>(i * 31 + j)) - 0.5f);
        return glm::vec3(static_cast<float>(i) / kCells - 0.5f, lift, static_cast<float>(j) / kCells - 0.5f);
    };
    // Seeds the brightness of each triangle, 0.93 to just under 1. It is raised before use because
    // 0 would hash to 0.
    uint32_t face = 0;
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            const glm::vec3 a = corner(i, j + 1);
            const glm::vec3 b = corner(i + 1, j + 1);
            const glm::vec3 c = corner(i + 1, j);
            const glm::vec3 d = corner(i, j);
            builder.setColor(glm::vec3(0.93f + 0.07f * hashUnit(++face)));
            builder.triangle(a, b, c);
            builder.setColor(glm::vec3(0.93f + 0.07f * hashUnit(++face)));
            builder.triangle(a, c, d);
        }
    }
    return std::move(builder).build();
}

Mesh makeBuildingBlock() {
    MeshBuilder builder;
    box(builder, glm::vec3(0.7f), {-0.5f, 0.0f, -0.5f}, {0.5f, 0.05f, 0.5f});
    box(builder, glm::vec3(1.0f), {-0.47f, 0.05f, -0.47f}, {0.47f, 0.9f, 0.47f});
    for (const float x : {-1.0f, 1.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
            // Opposite corners of a pillar, not yet in min/max order: at x = -1 they are -0.5 and
            // -0.43, at x = 1 they are 0.5 and 0.43. The componentwise min and max sort them. The
            // inner corner lies inside the 0.47 wall, so no gap shows.
            const glm::vec3 outer{0.5f * x, 0.9f, 0.5f * z};
            const glm::vec3 inner{0.43f * x, 0.05f, 0.43f * z};
            box(builder, glm::vec3(0.9f), glm::min(outer, inner), glm::max(outer, inner));
        }
    }
    box(builder, glm::vec3(0.84f), {-0.52f, 0.9f, -0.52f}, {0.52f, 0.96f, 0.52f});
    box(builder, glm::vec3(0.75f), {-0.28f, 0.96f, -0.22f}, {0.05f, 1.0f, 0.12f});
    return std::move(builder).build();
}

Mesh makeBuildingTower() {
    MeshBuilder builder;
    box(builder, glm::vec3(0.7f), {-0.5f, 0.0f, -0.5f}, {0.5f, 0.1f, 0.5f});
    box(builder, glm::vec3(1.0f), {-0.46f, 0.1f, -0.46f}, {0.46f, 2.4f, 0.46f});
    for (const float x : {-1.0f, 1.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
            const glm::vec3 outer{0.5f * x, 2.4f, 0.5f * z};
            const glm::vec3 inner{0.42f * x, 0.1f, 0.42f * z};
            box(builder, glm::vec3(0.88f), glm::min(outer, inner), glm::max(outer, inner));
        }
    }
    box(builder, glm::vec3(0.8f), {-0.5f, 2.4f, -0.5f}, {0.5f, 2.48f, 0.5f});
    box(builder, glm::vec3(0.95f), {-0.36f, 2.48f, -0.36f}, {0.36f, 2.8f, 0.36f});
    box(builder, glm::vec3(0.8f), {-0.4f, 2.8f, -0.4f}, {0.4f, 2.85f, 0.4f});
    builder.setColor(glm::vec3(0.6f));
    builder.frustum({0.0f, 2.85f, 0.0f}, 0.15f, 0.035f, 0.012f, 6);
    return std::move(builder).build();
}

Mesh makeBuildingStepped() {
    MeshBuilder builder;
    // A square block by half-width and height range. Each bottom must equal the top before it, or
    // the tiers part or overlap.
    struct Tier {
        float half;
        float bottom;
        float top;
    };
    constexpr Tier kTiers[] = {{0.5f, 0.0f, 0.7f}, {0.38f, 0.7f, 1.15f}, {0.26f, 1.15f, 1.48f}};
    for (const Tier& tier : kTiers) {
        // The top 0.04 of a tier belongs to its ledge: the first tier is wall up to 0.66, then a
        // ledge to 0.7 that sticks out 0.02.
        box(builder, glm::vec3(1.0f), {-tier.half, tier.bottom, -tier.half},
            {tier.half, tier.top - 0.04f, tier.half});
        const float ledge = tier.half + 0.02f;
        box(builder, glm::vec3(0.82f), {-ledge, tier.top - 0.04f, -ledge}, {ledge, tier.top, ledge});
    }
    builder.setColor(glm::vec3(0.9f));
    const glm::vec3 roof[] = {
        {0.2f, 1.48f, 0.2f}, {0.2f, 1.48f, -0.2f}, {-0.2f, 1.48f, -0.2f}, {-0.2f, 1.48f, 0.2f}};
    builder.pyramid(roof, {0.0f, 1.6f, 0.0f});
    return std::move(builder).build();
}

Mesh makeBuildingWindows() {
    MeshBuilder builder;
    builder.setTopLight(false);
    constexpr int kColumns = 3;
    constexpr int kRows = 4;
    constexpr float kFrame = 0.016f;
    const auto pane = [&](glm::vec2 min, glm::vec2 max) {
        builder.quad({min, 0.0f}, {max.x, min.y, 0.0f}, {max, 0.0f}, {min.x, max.y, 0.0f});
    };
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            // Lower left corner of a cell 1/3 wide and 1/4 tall. In the first cell the glass
            // covers x from -0.43 to about -0.237 and y from 0.06 to 0.2. The insets must exceed
            // kFrame to keep frames inside their cells.
            const glm::vec2 cell{-0.5f + static_cast<float>(column) / kColumns,
                                 static_cast<float>(row) / kRows};
            const glm::vec2 min = cell + glm::vec2(0.07f, 0.06f);
            const glm::vec2 max = cell + glm::vec2(1.0f / kColumns - 0.07f, 1.0f / kRows - 0.05f);
            // Split along the diagonal so the glass catches the light on one half.
            builder.setColor(glm::vec3(1.0f));
            builder.triangle({min, 0.0f}, {max.x, min.y, 0.0f}, {min.x, max.y, 0.0f});
            builder.setColor(glm::vec3(0.8f));
            builder.triangle({max.x, min.y, 0.0f}, {max, 0.0f}, {min.x, max.y, 0.0f});
            builder.setColor(glm::vec3(0.42f));
            // The bottom and top strips include the frame's corners and the side strips fill the
            // height between, so nothing overlaps in the shared plane.
            pane({min.x - kFrame, min.y - kFrame}, {max.x + kFrame, min.y});
            pane({min.x - kFrame, max.y}, {max.x + kFrame, max.y + kFrame});
            pane({min.x - kFrame, min.y}, {min.x, max.y});
            pane({max.x, min.y}, {max.x + kFrame, max.y});
        }
    }
    return std::move(builder).build();
}

Mesh makePropLamp() {
    MeshBuilder builder;
    builder.setColor(kMetal);
    // Each frustum starts at the height where the one before it ends. The arm begins on the axis,
    // inside the pole, so the joint has no gap.
    builder.frustum({0.0f, 0.0f, 0.0f}, 0.06f, 0.07f, 0.055f, 8);
    builder.frustum({0.0f, 0.06f, 0.0f}, 0.84f, 0.028f, 0.02f, 6);
    builder.frustum({0.0f, 0.9f, 0.0f}, 0.03f, 0.03f, 0.018f, 6);
    builder.box({-0.012f, 0.875f, 0.0f}, {0.012f, 0.9f, 0.2f});
    builder.box({-0.055f, 0.85f, 0.14f}, {0.055f, 0.9f, 0.28f});
    box(builder, {1.0f, 0.9f, 0.6f}, {-0.045f, 0.832f, 0.15f}, {0.045f, 0.85f, 0.27f});
    return std::move(builder).build();
}

Mesh makePropCrate() {
    MeshBuilder builder;
    constexpr float kBeam = 0.08f;
    constexpr float kInner = 0.5f - kBeam;
    box(builder, kWood, {-0.46f, 0.04f, -0.46f}, {0.46f, 0.96f, 0.46f});
    builder.setColor(kDarkWood);
    for (const float x : {-1.0f, 1.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
            builder.box(
                glm::min(glm::vec3(0.5f * x, 0.0f, 0.5f * z), glm::vec3(kInner * x, 1.0f, kInner * z)),
                glm::max(glm::vec3(0.5f * x, 0.0f, 0.5f * z), glm::vec3(kInner * x, 1.0f, kInner * z)));
        }
    }
    // Bottom and top rails end at kInner, where the corner posts begin, so the two meet without
    // overlapping.
    for (const float y : {0.0f, 1.0f - kBeam}) {
        for (const float side : {-1.0f, 1.0f}) {
            const float outer = 0.5f * side;
            const float inner = kInner * side;
            builder.box({-kInner, y, std::min(outer, inner)}, {kInner, y + kBeam, std::max(outer, inner)});
            builder.box({std::min(outer, inner), y, -kInner}, {std::max(outer, inner), y + kBeam, kInner});
        }
    }
    // One diagonal brace on each side; its ends disappear into the frame.
    for (int side = 0; side < 4; ++side) {
        // The box goes through these steps in reverse: tilted 45 degrees, pushed out to the +Z
        // face, then turned about y to its side. It reaches (0.58 + 0.045) * 0.707, about 0.442,
        // past the posts' inner edge at 0.42. In depth it fills 0.46 to 0.49, from the planks to
        // just short of the frame's face at 0.5.
        glm::mat4 transform =
            glm::rotate(glm::mat4(1.0f), glm::radians(90.0f * static_cast<float>(side)), {0, 1, 0});
        transform = glm::translate(transform, {0.0f, 0.5f, 0.475f});
        transform = glm::rotate(transform, glm::radians(45.0f), {0, 0, 1});
        placedBox(builder, transform, {0.58f, 0.045f, 0.015f});
    }
    return std::move(builder).build();
}

Mesh makePropBarrier() {
    MeshBuilder builder;
    builder.setColor(glm::vec3(0.55f, 0.57f, 0.6f));
    const float lean = std::atan2(0.14f, 0.52f);
    for (const float x : {-0.4f, 0.4f}) {
        for (const float side : {-1.0f, 1.0f}) {
            glm::mat4 transform = glm::translate(glm::mat4(1.0f), {x, 0.28f, 0.07f * side});
            transform = glm::rotate(transform, side * lean, {1, 0, 0});
            placedBox(builder, transform, {0.025f, 0.28f, 0.02f});
        }
    }
    constexpr int kStripes = 6;
    // Stripe 0 runs from -0.5 to about -0.333, red on the upper board and white on the lower; the
    // colours then alternate.
    for (int stripe = 0; stripe < kStripes; ++stripe) {
        const float left = -0.5f + static_cast<float>(stripe) / kStripes;
        const float right = left + 1.0f / kStripes;
        box(builder, stripe % 2 == 0 ? kSignalRed : kPaint, {left, 0.4f, -0.025f}, {right, 0.54f, 0.025f});
        box(builder, stripe % 2 == 0 ? kPaint : kSignalRed, {left, 0.2f, -0.02f}, {right, 0.29f, 0.02f});
    }
    box(builder, {1.0f, 0.75f, 0.1f}, {-0.44f, 0.54f, -0.03f}, {-0.36f, 0.6f, 0.03f});
    return std::move(builder).build();
}

Mesh makePropTree() {
    MeshBuilder builder;
    builder.setColor(kBark);
    // The trunk ends at 0.45, inside the main ball, which reaches down to 0.66 - 0.3 = 0.36, so
    // its top stays hidden.
    builder.frustum({0.0f, 0.0f, 0.0f}, 0.45f, 0.07f, 0.045f, 6);
    builder.setColor(glm::vec3(0.36f, 0.62f, 0.3f));
    builder.sphere({0.0f, 0.66f, 0.0f}, glm::vec3(0.3f), 4, 7);
    builder.setColor(glm::vec3(0.3f, 0.55f, 0.26f));
    builder.sphere({0.15f, 0.55f, 0.1f}, glm::vec3(0.18f), 4, 6);
    builder.setColor(glm::vec3(0.42f, 0.68f, 0.33f));
    builder.sphere({-0.12f, 0.8f, -0.06f}, glm::vec3(0.17f), 4, 6);
    return std::move(builder).build();
}

Mesh makePropBench() {
    MeshBuilder builder;
    builder.setColor(kWood);
    for (const float z : {-0.12f, -0.01f, 0.1f}) {
        builder.box({-0.5f, 0.38f, z}, {0.5f, 0.41f, z + 0.09f});
    }
    for (const float y : {0.5f, 0.64f}) {
        // The boards lean back 12 degrees, and the upper one sits 0.14 * 0.18, about 0.025,
        // further back to follow the posts' slope.
        glm::mat4 transform = glm::translate(glm::mat4(1.0f), {0.0f, y + 0.04f, -0.19f - (y - 0.5f) * 0.18f});
        transform = glm::rotate(transform, glm::radians(-12.0f), {1, 0, 0});
        placedBox(builder, transform, {0.5f, 0.04f, 0.012f});
    }
    builder.setColor(glm::vec3(0.22f, 0.23f, 0.25f));
    for (const float x : {-0.42f, 0.42f}) {
        builder.box({x - 0.02f, 0.0f, 0.14f}, {x + 0.02f, 0.38f, 0.18f});
        builder.box({x - 0.02f, 0.0f, -0.2f}, {x + 0.02f, 0.36f, -0.16f});
        builder.box({x - 0.02f, 0.34f, -0.2f}, {x + 0.02f, 0.38f, 0.18f});
        builder.box({x - 0.02f, 0.55f, -0.17f}, {x + 0.02f, 0.58f, 0.18f});
        builder.box({x - 0.02f, 0.38f, 0.15f}, {x + 0.02f, 0.55f, 0.18f});
        // This post shares the boards' lean and stands just behind them, so change both angles
        // together. Its foot ends near 0.365, within the side rail spanning 0.34 to 0.38.
        glm::mat4 transform = glm::translate(glm::mat4(1.0f), {x, 0.58f, -0.23f});
        transform = glm::rotate(transform, glm::radians(-12.0f), {1, 0, 0});
        placedBox(builder, transform, {0.02f, 0.22f, 0.02f});
    }
    return std::move(builder).build();
}

Mesh makePropCone() {
    MeshBuilder builder;
    box(builder, kOrange * 0.85f, {-0.26f, 0.0f, -0.26f}, {0.26f, 0.03f, 0.26f});
    constexpr float kBottom = 0.03f;
    constexpr float kTop = 0.8f;
    // Linear from 0.2 at kBottom to 0.025 at kTop. Bands that meet use the same radius, about
    // 0.139 at y = 0.3, so the side has no step.
    const auto radius = [](float y) { return 0.2f + (0.025f - 0.2f) * (y - kBottom) / (kTop - kBottom); };
    constexpr float kBands[] = {kBottom, 0.3f, 0.42f, 0.52f, 0.62f, kTop};
    for (size_t band = 0; band + 1 < std::size(kBands); ++band) {
        builder.setColor(band % 2 == 0 ? kOrange : kPaint);
        builder.frustum({0.0f, kBands[band], 0.0f}, kBands[band + 1] - kBands[band], radius(kBands[band]),
                        radius(kBands[band + 1]), 8);
    }
    return std::move(builder).build();
}

Mesh makeSkyDome() {
    MeshBuilder builder;
    builder.setTopLight(false);
    // Eight bands of 22.5 degrees put a ring exactly on the horizon; the cut below relies on that.
    builder.sphere(glm::vec3(0.0f), glm::vec3(1.0f), 8, 16);
    const Mesh sphere = std::move(builder).build();
    // Under the horizon the gradient is flat and the track's ground fills the view from a little
    // way down, so the dome keeps one band below the horizon: the rest of it would only be tested
    // against every pixel of the ground, which on a software rasteriser costs as much as drawing it.
    constexpr float kLowestBandTop = -0.3f;
    Mesh mesh;
    // Index of each sphere vertex in the new mesh, -1 until copied. Vertices used only by dropped
    // triangles are never copied.
    std::vector<int> kept(sphere.vertices.size(), -1);
    for (size_t i = 0; i + 2 < sphere.indices.size(); i += 3) {
        // Swapping the last two corners reverses the winding, so the faces show from inside.
        const uint32_t corners[] = {sphere.indices[i], sphere.indices[i + 2], sphere.indices[i + 1]};
        // The first ring under the horizon lies at -sin(22.5°), about -0.383. The band above it
        // stays because its upper corners are at 0, while the next, down to -0.707, has all
        // corners below -0.3 and goes.
        if (std::ranges::all_of(corners,
                                [&](uint32_t c) { return sphere.vertices[c].position.y < kLowestBandTop; }))
            continue;
        for (const uint32_t corner : corners) {
            if (kept[corner] < 0) {
                kept[corner] = static_cast<int>(mesh.vertices.size());
                Vertex vertex = sphere.vertices[corner];
                vertex.normal = -vertex.normal;
                // On a unit sphere y is the sine of the elevation, so 45 degrees gives about
                // 0.707, and anything below the horizon gives 0.
                vertex.color.a = std::clamp(vertex.position.y, 0.0f, 1.0f);
                mesh.vertices.push_back(vertex);
            }
            mesh.indices.push_back(static_cast<uint32_t>(kept[corner]));
        }
    }
    return mesh;
}

} // namespace app::art
