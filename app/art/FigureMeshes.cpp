/*
 * Builds the body parts of a low-polygon figure, one mesh per function. Limbs and blocks are
 * lofted through horizontal rings listed from bottom to top, and boxes and pyramids add details.
 * Neighbouring parts reach past their shared joint into each other, so a bent joint does not open
 * a gap; a change to an end section or a joint offset has to keep that overlap. Colour is builder
 * state that applies to whatever is added after it is set.
 */
#include "app/art/FigureMeshes.hpp"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "app/art/MeshBuilder.hpp"

namespace app::art {
namespace {

constexpr glm::vec3 kDetailShade{0.16f, 0.15f, 0.15f};
constexpr glm::vec3 kSoleShade{0.42f, 0.40f, 0.38f};

// One ring of a limb: its height relative to the part's origin and its radii across (x) and front
// to back (z).
struct Section {
    float height;
    float radiusX;
    float radiusZ;
};

// Six-sided limb through the given sections (bottom first): at the size a limb is seen, more sides
// would only blur the facets.
void addLimb(MeshBuilder& builder, std::initializer_list<Section> sections) {
    std::vector<Ring> rings;
    for (const Section& section : sections) {
        rings.push_back(regularRing(section.height, section.radiusX, section.radiusZ, 6));
    }
    builder.loft(rings);
}

// Chamfered block through the given sections (bottom first), each shifted forward by its offset.
struct Slab {
    float height;
    float halfX;
    float halfZ;
    float forward = 0.0f;
};

void addSlab(MeshBuilder& builder, std::initializer_list<Slab> slabs, float chamferShare) {
    std::vector<Ring> rings;
    for (const Slab& slab : slabs) {
        // Taking a share of the smaller half-size keeps the cut corners in proportion as the block
        // narrows: 0.45 of 0.096 is about 0.043.
        const float chamfer = chamferShare * std::min(slab.halfX, slab.halfZ);
        rings.push_back(
            shifted(chamferedRing(slab.height, slab.halfX, slab.halfZ, chamfer), {0, 0, slab.forward}));
    }
    builder.loft(rings);
}

// Four-sided spike from a square base to a tip, for hair tufts.
void addSpike(MeshBuilder& builder, glm::vec3 base, float halfWidth, glm::vec3 tip) {
    const glm::vec3 corners[] = {
        base + glm::vec3(halfWidth, 0, halfWidth), base + glm::vec3(halfWidth, 0, -halfWidth),
        base + glm::vec3(-halfWidth, 0, -halfWidth), base + glm::vec3(-halfWidth, 0, halfWidth)};
    builder.pyramid(corners, tip);
}

} // namespace

Mesh makeFigureHead() {
    MeshBuilder builder;
    // The neck starts at -0.02, below the torso's top, and ends at 0.07, inside the skull block
    // that starts at 0.05, so both of its ends are hidden.
    addLimb(builder, {{-0.02f, 0.045f, 0.045f}, {0.07f, 0.05f, 0.05f}});
    addSlab(builder,
            {{0.05f, 0.05f, 0.05f, 0.02f},
             {0.09f, 0.078f, 0.085f, 0.01f},
             {0.17f, 0.096f, 0.104f, 0.0f},
             {0.24f, 0.094f, 0.102f, -0.004f},
             {0.28f, 0.07f, 0.078f, -0.008f},
             {0.29f, 0.045f, 0.05f, -0.008f}},
            0.45f);
    builder.setColor(glm::vec3(1.0f, 0.94f, 0.92f));
    const glm::vec3 noseBase[] = {{-0.015f, 0.14f, 0.098f}, {0.015f, 0.14f, 0.098f}, {0.0f, 0.14f, 0.124f}};
    builder.pyramid(noseBase, {0.0f, 0.18f, 0.1f});
    // Set just before the eyes, since everything added later would be dark as well.
    builder.setColor(kDetailShade);
    for (const float side : {-1.0f, 1.0f}) {
        // The back of each eye at z = 0.098 is sunk into the face and the front at 0.108 stands
        // out by about 0.004, so the surfaces do not coincide and flicker.
        builder.box({side * 0.042f - 0.012f, 0.175f, 0.098f}, {side * 0.042f + 0.012f, 0.2f, 0.108f});
    }
    return std::move(builder).build();
}

Mesh makeFigureHair() {
    MeshBuilder builder;
    // Uses the head's origin and stays slightly larger than the skull at each height: half-width
    // 0.104 at 0.25, where the head is already narrower than 0.094. Shrinking it would let the
    // skull show through.
    addSlab(builder,
            {{0.2f, 0.1f, 0.108f, -0.004f},
             {0.25f, 0.104f, 0.112f, -0.006f},
             {0.295f, 0.08f, 0.088f, -0.01f},
             {0.312f, 0.05f, 0.056f, -0.012f}},
            0.45f);
    // The back hangs lower than the fringe so the face stays clear for the chase camera.
    builder.box({-0.09f, 0.12f, -0.118f}, {0.09f, 0.22f, -0.075f});
    // The tufts are rooted at 0.28 to 0.29, below the cap's top at 0.312, so their bases are
    // buried in the hair.
    addSpike(builder, {0.0f, 0.29f, 0.02f}, 0.035f, {0.0f, 0.36f, 0.05f});
    addSpike(builder, {-0.045f, 0.28f, -0.01f}, 0.03f, {-0.07f, 0.34f, 0.0f});
    addSpike(builder, {0.045f, 0.28f, -0.01f}, 0.03f, {0.07f, 0.34f, 0.0f});
    addSpike(builder, {0.0f, 0.28f, -0.06f}, 0.035f, {0.0f, 0.33f, -0.1f});
    return std::move(builder).build();
}

Mesh makeFigureTorso() {
    MeshBuilder builder;
    // The shoulder section is 0.215 wide to each side, while an arm of radius 0.06 hung at x =
    // 0.24 reaches in to 0.18, so the two overlap.
    addSlab(builder,
            {{0.0f, 0.145f, 0.095f},
             {0.16f, 0.155f, 0.105f, 0.005f},
             {0.32f, 0.205f, 0.122f, 0.01f},
             {0.41f, 0.215f, 0.11f},
             {0.46f, 0.11f, 0.07f}},
            0.4f);
    return std::move(builder).build();
}

Mesh makeFigurePelvis() {
    MeshBuilder builder;
    // The top at 0.13 reaches just past the torso's joint at 0.12, and its size nearly matches the
    // torso's lowest section, so the waist looks continuous.
    addSlab(builder,
            {{-0.11f, 0.12f, 0.085f}, {-0.03f, 0.17f, 0.105f}, {0.08f, 0.16f, 0.1f}, {0.13f, 0.148f, 0.095f}},
            0.4f);
    return std::move(builder).build();
}

Mesh makeFigureUpperArm() {
    MeshBuilder builder;
    // The lower end at -0.31 passes the elbow at -0.30, and the forearm starts 0.02 above that
    // joint, which gives an overlap of 0.03.
    addLimb(builder, {{-0.31f, 0.04f, 0.04f},
                      {-0.27f, 0.047f, 0.047f},
                      {-0.1f, 0.056f, 0.054f},
                      {0.0f, 0.06f, 0.058f},
                      {0.045f, 0.04f, 0.04f}});
    return std::move(builder).build();
}

Mesh makeFigureForearm() {
    MeshBuilder builder;
    // Ends at -0.27, just past the wrist joint at -0.26, so the fist's upper section encloses the
    // end.
    addLimb(builder, {{-0.27f, 0.034f, 0.032f},
                      {-0.23f, 0.038f, 0.036f},
                      {-0.07f, 0.05f, 0.046f},
                      {0.02f, 0.042f, 0.04f}});
    return std::move(builder).build();
}

Mesh makeFigureFist() {
    MeshBuilder builder;
    addSlab(builder,
            {{-0.115f, 0.038f, 0.045f},
             {-0.1f, 0.048f, 0.056f},
             {-0.02f, 0.048f, 0.056f},
             {0.012f, 0.036f, 0.04f}},
            0.45f);
    // Finger knuckles run front to back under the hand, the thumb folds over the front: the part is
    // symmetric in x, so one mesh serves both hands.
    for (int finger = 0; finger < 4; ++finger) {
        // Centres run from -0.042 to 0.042 in steps of 0.028; boxes 0.022 deep leave grooves of
        // 0.006 between the fingers.
        const float z = -0.042f + 0.028f * static_cast<float>(finger);
        builder.box({-0.036f, -0.128f, z - 0.011f}, {0.036f, -0.104f, z + 0.011f});
    }
    builder.box({-0.03f, -0.075f, 0.05f}, {0.03f, -0.03f, 0.068f});
    return std::move(builder).build();
}

Mesh makeFigureThigh() {
    MeshBuilder builder;
    // Knee overlap: the thigh ends at -0.44 and the shin's top lies at -0.43 + 0.03 = -0.40.
    addLimb(builder, {{-0.44f, 0.056f, 0.056f},
                      {-0.4f, 0.062f, 0.062f},
                      {-0.2f, 0.075f, 0.072f},
                      {0.0f, 0.08f, 0.078f},
                      {0.05f, 0.06f, 0.06f}});
    return std::move(builder).build();
}

Mesh makeFigureShin() {
    MeshBuilder builder;
    // Ankle overlap: the shin ends at -0.41 and the foot's top lies at -0.40 + 0.03 = -0.37.
    addLimb(builder, {{-0.41f, 0.04f, 0.042f},
                      {-0.36f, 0.045f, 0.047f},
                      {-0.13f, 0.056f, 0.06f},
                      {0.0f, 0.054f, 0.055f},
                      {0.03f, 0.044f, 0.044f}});
    return std::move(builder).build();
}

Mesh makeFigureFoot() {
    MeshBuilder builder;
    addSlab(builder,
            {{-0.052f, 0.05f, 0.135f, 0.065f},
             {-0.022f, 0.05f, 0.128f, 0.062f},
             {0.0f, 0.046f, 0.085f, 0.03f},
             {0.03f, 0.04f, 0.05f, 0.0f}},
            0.5f);
    builder.setColor(kSoleShade);
    // The sole starts where the upper ends, at -0.052, and sticks out by 0.002 to 0.003 all round:
    // the upper spans z from -0.07 to 0.2, the sole from -0.072 to 0.202.
    builder.box({-0.053f, -0.075f, -0.072f}, {0.053f, -0.052f, 0.202f});
    return std::move(builder).build();
}

} // namespace app::art
