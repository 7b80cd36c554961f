#pragma once

#include "engine/Physics3D.hpp"
#include "engine/Render.hpp"
#include "engine/Runtime.hpp"

#include <vector>

namespace content {

// Materials of a fighter figure: skin (head, arms), top (torso), bottom (pelvis, legs), hair, shoes.
struct FigureLook {
    engine::MaterialRef skin, top, bottom, hair, shoes;
};

// The parts of a built figure. Paths below the figure's owner start with "Body/Pelvis".
struct Figure {
    engine::Object* body = nullptr;
    engine::Object *pelvis = nullptr, *torso = nullptr, *head = nullptr;
    engine::Object *armL = nullptr, *armR = nullptr, *forearmL = nullptr, *forearmR = nullptr;
    engine::Object *fistL = nullptr, *fistR = nullptr;
    engine::Object *thighL = nullptr, *thighR = nullptr, *shinL = nullptr, *shinR = nullptr;
    engine::Object *footL = nullptr, *footR = nullptr;
};

// A humanoid 1.8 units tall standing on the owner's origin and facing +Z, as a tree of part
// meshes from art/figure.gltf, each part turning about its joint (what the animations move).
Figure buildFigure(engine::Runtime& runtime, engine::Object& owner, const FigureLook& look, int layer);

// Gives the figure a loose body for its fall: a kinematic rigid body on each main part, joined to
// the part above it so the whole falls as one. The pelvis body comes first; every limb is put on
// `layer`, whose bodies should not meet each other. The pelvis carries most of the mass, since a
// kick given to it is shared with every joined limb; pelvis and torso are heavy enough (above 1)
// to break obstacles.
std::vector<engine::Rigidbody*> addLooseBody(engine::Runtime& runtime, Figure& figure, int layer);

} // namespace content
