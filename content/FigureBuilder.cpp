/*
 * Builds a humanoid out of nested scene objects and, on request, prepares it for a physical fall.
 * buildFigure creates each parent before its children and places a part relative to the one it
 * hangs from, so turning one object carries everything below it. addLooseBody then works through
 * the pointers kept in Figure, adding colliders, bodies and joints to the same objects. It
 * therefore needs a figure whose parts are all set, as buildFigure returns it.
 */
#include "content/FigureBuilder.hpp"

#include "runner/RigidBodyCollide.hpp"

namespace content {

namespace {

// A null mesh gives a bare node without a renderer, and the material is then ignored; Body is made
// this way.
engine::Object& part(engine::Runtime& rt, engine::Object& parent, const char* name, const char* mesh,
                     const engine::MaterialRef& material, engine::Vec3 at, int layer) {
    engine::Object& o = rt.create(name, &parent);
    o.layer = layer;
    o.transform.localPosition = at;
    if (mesh) {
        auto& renderer = o.add<engine::MeshRenderer>();
        renderer.mesh = mesh;
        renderer.sharedMaterial = material;
    }
    return o;
}

struct LimbBody {
    float mass;
    engine::Shape::Kind kind;
    engine::Vec3 center;
    engine::Vec3 size; // box: full size; sphere: x = radius; capsule: x = radius, y = height
};

// The joint sits on the lower part and points at joinedTo, so the body above must exist first;
// callers therefore work outwards from the pelvis, which passes null and gets no joint.
engine::Rigidbody& giveBody(engine::Object& o, const LimbBody& data, engine::Rigidbody* joinedTo) {
    switch (data.kind) {
    case engine::Shape::Kind::Box: {
        auto& c = o.add<engine::BoxCollider>();
        c.center = data.center;
        c.size = data.size;
        break;
    }
    case engine::Shape::Kind::Sphere: {
        auto& c = o.add<engine::SphereCollider>();
        c.center = data.center;
        c.radius = data.size.x;
        break;
    }
    case engine::Shape::Kind::Capsule: {
        auto& c = o.add<engine::CapsuleCollider>();
        c.center = data.center;
        c.radius = data.size.x;
        c.height = data.size.y;
        break;
    }
    }
    auto& body = o.add<engine::Rigidbody>();
    body.mass = data.mass;
    // Kinematic and without gravity, the body does not drop yet; that is left to the code that
    // starts the fall.
    body.isKinematic = true;
    body.useGravity = false;
    o.add<RigidBodyCollide>();
    if (joinedTo) {
        auto& joint = o.add<engine::Joint>();
        joint.connectedBody = joinedTo;
    }
    return body;
}

} // namespace

// Offsets add up along the tree: a foot's origin lies at 0.95 - 0.05 - 0.43 - 0.40 = 0.07 above
// the owner, the head's at 0.95 + 0.12 + 0.45 = 1.52. Changing one offset moves everything below
// it, and the collider sizes in addLooseBody must then be matched by hand.
Figure buildFigure(engine::Runtime& rt, engine::Object& owner, const FigureLook& look, int layer) {
    Figure f;
    f.body = &part(rt, owner, "Body", nullptr, nullptr, {0, 0, 0}, layer);
    f.pelvis = &part(rt, *f.body, "Pelvis", "figure.pelvis", look.bottom, {0, 0.95f, 0}, layer);
    f.torso = &part(rt, *f.pelvis, "Torso", "figure.torso", look.top, {0, 0.12f, 0}, layer);
    f.head = &part(rt, *f.torso, "Head", "figure.head", look.skin, {0, 0.45f, 0}, layer);
    part(rt, *f.head, "Hair", "figure.hair", look.hair, {0, 0, 0}, layer);
    // +X is the figure's right while it faces +Z.
    f.armR = &part(rt, *f.torso, "ArmR", "figure.upperArm", look.skin, {0.24f, 0.40f, 0}, layer);
    f.armL = &part(rt, *f.torso, "ArmL", "figure.upperArm", look.skin, {-0.24f, 0.40f, 0}, layer);
    f.forearmR = &part(rt, *f.armR, "ForearmR", "figure.forearm", look.skin, {0, -0.30f, 0}, layer);
    f.forearmL = &part(rt, *f.armL, "ForearmL", "figure.forearm", look.skin, {0, -0.30f, 0}, layer);
    f.fistR = &part(rt, *f.forearmR, "FistR", "figure.fist", look.skin, {0, -0.26f, 0}, layer);
    f.fistL = &part(rt, *f.forearmL, "FistL", "figure.fist", look.skin, {0, -0.26f, 0}, layer);
    f.thighR = &part(rt, *f.pelvis, "ThighR", "figure.thigh", look.bottom, {0.10f, -0.05f, 0}, layer);
    f.thighL = &part(rt, *f.pelvis, "ThighL", "figure.thigh", look.bottom, {-0.10f, -0.05f, 0}, layer);
    f.shinR = &part(rt, *f.thighR, "ShinR", "figure.shin", look.bottom, {0, -0.43f, 0}, layer);
    f.shinL = &part(rt, *f.thighL, "ShinL", "figure.shin", look.bottom, {0, -0.43f, 0}, layer);
    f.footR = &part(rt, *f.shinR, "FootR", "figure.foot", look.shoes, {0, -0.40f, 0}, layer);
    f.footL = &part(rt, *f.shinL, "FootL", "figure.foot", look.shoes, {0, -0.40f, 0}, layer);
    return f;
}

std::vector<engine::Rigidbody*> addLooseBody(engine::Runtime&, Figure& f, int layer) {
    using K = engine::Shape::Kind;
    // Body, hair, fists and feet keep the layer they were built with, as they get no rigid body.
    for (engine::Object* o : {f.pelvis, f.torso, f.head, f.armL, f.armR, f.forearmL, f.forearmR, f.thighL,
                              f.thighR, f.shinL, f.shinR})
        o->layer = layer;
    // The order is pelvis, torso, head, then each arm and each leg, left before right and upper
    // before lower. That makes 11 bodies with a total mass of 8, of which the pelvis has 3.
    std::vector<engine::Rigidbody*> bodies;
    engine::Rigidbody& pelvis = giveBody(*f.pelvis, {3, K::Box, {0, 0, 0}, {0.34f, 0.2f, 0.22f}}, nullptr);
    engine::Rigidbody& torso =
        giveBody(*f.torso, {1.5f, K::Box, {0, 0.22f, 0}, {0.38f, 0.44f, 0.24f}}, &pelvis);
    bodies = {&pelvis, &torso};
    bodies.push_back(&giveBody(*f.head, {0.5f, K::Sphere, {0, 0.13f, 0}, {0.13f, 0, 0}}, &torso));
    for (auto [arm, forearm] : {std::pair{f.armL, f.forearmL}, std::pair{f.armR, f.forearmR}}) {
        // Each capsule's centre lies half its height below the joint, so it hangs from there. The
        // forearm's, 0.34 high, reaches past the fist's origin at -0.26.
        engine::Rigidbody& upper =
            giveBody(*arm, {0.3f, K::Capsule, {0, -0.15f, 0}, {0.06f, 0.3f, 0}}, &torso);
        bodies.push_back(&upper);
        bodies.push_back(&giveBody(*forearm, {0.2f, K::Capsule, {0, -0.17f, 0}, {0.055f, 0.34f, 0}}, &upper));
    }
    for (auto [thigh, shin] : {std::pair{f.thighL, f.shinL}, std::pair{f.thighR, f.shinR}}) {
        engine::Rigidbody& upper =
            giveBody(*thigh, {0.6f, K::Capsule, {0, -0.21f, 0}, {0.08f, 0.42f, 0}}, &pelvis);
        bodies.push_back(&upper);
        bodies.push_back(&giveBody(*shin, {0.4f, K::Capsule, {0, -0.22f, 0}, {0.07f, 0.44f, 0}}, &upper));
    }
    return bodies;
}

} // namespace content
