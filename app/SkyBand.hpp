#pragma once

#include "content/MeshFile.hpp"

#include <glm/glm.hpp>

#include <optional>

namespace app {

// What a mesh can hide of the sky below the horizon: its box, and whether its upward faces fill
// the box's footprint seen from above (a ground), so that a look down from above the box, inside
// the footprint, meets the mesh before it sinks below the box's bottom.
struct FloorCover {
    glm::vec3 lowest{0};
    glm::vec3 highest{0};
    bool fillsFootprint = false;
};
FloorCover measureFloorCover(const content::MeshData& mesh);

// A floor as placed in the world: its footprint on the ground plane (x, z) and its heights.
struct PlacedFloor {
    glm::vec2 min{0};
    glm::vec2 max{0};
    float bottom = 0;
    float top = 0;
};
// Nothing when the mesh does not fill its footprint, or when `world` turns it out of square with
// the world's axes or upside down (its footprint would then be no box on the ground).
std::optional<PlacedFloor> placeFloor(const FloorCover& cover, const glm::mat4& world);

// The headings (angles about the vertical, from +x towards +z) a view can look along: every
// direction inside it has its heading within `half` of `middle`.
struct Headings {
    float middle = 0;
    float half = 0;
};
// The headings of the view volume whose corners `inverseViewProjection` unprojects; nothing when
// the view looks (nearly) straight up or down or spans half the horizon or more.
std::optional<Headings> viewHeadings(const glm::mat4& inverseViewProjection);

// Drop over horizontal distance below the horizon past which `floor` hides every direction with
// one of `headings` seen from `eye`: a look that steep meets the floor's bottom inside its
// footprint, nearer than the far clip. `noCut` when the floor hides nothing from there.
inline constexpr float noCut = 1e6f;
float hiddenBelowSlope(const glm::vec3& eye, const PlacedFloor& floor, const Headings& headings,
                       float farClip);

// `slope` (in the world) in the space of a dome that `placed` stands in the world, or `noCut`
// when the dome is turned or not round across, so that its own height is no longer the world's.
float slopeInDome(float slope, const glm::mat3& placed);

} // namespace app
