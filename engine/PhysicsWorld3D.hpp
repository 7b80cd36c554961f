#pragma once

#include "engine/Math.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Handles carry a generation: once a body or joint is removed its old handle reads as absent
// (getters return neutral values, setters do nothing), even after the slot is reused.
using BodyId = uint32_t;
using JointId = uint32_t;
inline constexpr BodyId kNoBody = 0;
inline constexpr JointId kNoJoint = 0;

struct Shape {
    enum class Kind : uint8_t { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    Vec3 halfExtents{0.5f};
    float radius = 0.5f;
    // Capsule: full length along local Y, caps included (never less than 2 × radius).
    float height = 1.0f;

    static Shape box(const Vec3& halfExtents) { return {Kind::Box, halfExtents, 0, 0}; }
    static Shape sphere(float radius) { return {Kind::Sphere, Vec3{0}, radius, 0}; }
    static Shape capsule(float radius, float height) { return {Kind::Capsule, Vec3{0}, radius, height}; }
};

// A body with mass 0 that is not kinematic is static. A kinematic body keeps its mass for the
// moment it is made dynamic, and reports it in contacts.
struct BodyDesc {
    Shape shape;
    float mass = 1;
    bool kinematic = false;
    bool useGravity = true;
    // Reports contacts but never pushes or is pushed.
    bool isTrigger = false;
    // 0..31; which layers meet is set with PhysicsWorld3D::setLayersCollide.
    uint32_t layer = 0;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    // Pairs combine friction as the geometric mean and restitution as the larger of the two,
    // so a bouncy coin bounces on any ground.
    float friction = 0.5f;
    float restitution = 0;
    void* user = nullptr;
};

struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

// Cone-twist limits in radians around a world axis through the pivot (the limb's length).
struct JointLimits {
    Vec3 twistAxis{0, 1, 0};
    float swingSpan = 0.8f;
    float twistSpan = 0.5f;
};

// One side of a pair that began touching. Velocities are those of the fixed step in which the
// touch began, before the solver answered it, so a hard hit still reads as hard.
struct ContactEvent {
    BodyId self = kNoBody;
    BodyId other = kNoBody;
    Vec3 otherVelocity{0};
    // The mass given at creation, kinematic or not; 0 for a static body.
    float otherMass = 0;
    // World point midway between the two surfaces at the deepest contact.
    Vec3 point{0};
    // Length of the difference of the two linear velocities.
    float relativeSpeed = 0;
    // Either body is a trigger.
    bool trigger = false;
};

// Rigid bodies, joints and contacts, with no knowledge of scene objects. Y is up. A dynamic body
// meets every body its layer allows; kinematic and static bodies meet each other only where one
// of them is a trigger, and two static bodies never. A dynamic body falls asleep once it and the
// dynamic bodies it touches or is joined to have all kept still for 2 s (no point of them faster
// than 0.8 m/s), and costs next to nothing until a move, a velocity or a body that hits it wakes it.
class PhysicsWorld3D {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr int kMaxStepsPerCall = 8;
    static constexpr uint32_t kLayerCount = 32;
    // Bullet's pools of contact records and of pair algorithms, made at start, each hold this many;
    // past them Bullet takes from the heap.
    static constexpr int kPooledPairs = 256;

    PhysicsWorld3D();
    ~PhysicsWorld3D();
    PhysicsWorld3D(const PhysicsWorld3D&) = delete;
    PhysicsWorld3D& operator=(const PhysicsWorld3D&) = delete;

    // Pairs of bodies whose bounds overlap now; each holds one pair algorithm and at most one
    // contact record.
    int overlappingPairs() const;

    void setGravity(const Vec3& gravity);
    // Applies to bodies created afterwards; set the layer rules before building the scene.
    void setLayersCollide(uint32_t layerA, uint32_t layerB, bool collide);

    // Throws std::invalid_argument for a shape of no size, a negative mass, friction or
    // restitution, or a layer past 31.
    BodyId createBody(const BodyDesc& desc);
    // Also removes every joint of the body.
    void removeBody(BodyId id);
    bool hasBody(BodyId id) const;

    // Kinematic bodies are moved this way by the caller each frame; physics derives their
    // velocity from the move. Dynamic and static bodies are teleported.
    void setPose(BodyId id, const Pose& pose);
    // The pose after the latest fixed step.
    Pose pose(BodyId id) const;
    // For drawing: dynamic bodies blended between the last two fixed steps by the time left in
    // the accumulator, so slow motion moves smoothly though physics steps only now and then.
    Pose interpolatedPose(BodyId id) const;

    // Going dynamic gives the body its mass and inertia and wakes it at rest; going kinematic
    // stops it. Returns false (nothing changes) for a massless body asked to go dynamic.
    bool setKinematic(BodyId id, bool kinematic);
    bool isKinematic(BodyId id) const;
    // A dynamic body asleep since before the latest fixed step: its pose and interpolated pose are
    // one, and stay so until something wakes it (a move, a velocity, a body that hits it).
    bool isResting(BodyId id) const;
    void setUseGravity(BodyId id, bool useGravity);

    // Only dynamic bodies take a velocity; a kinematic one gets its velocity from its moves.
    void setLinearVelocity(BodyId id, const Vec3& velocity);
    void addVelocity(BodyId id, const Vec3& delta);
    Vec3 linearVelocity(BodyId id) const;
    float mass(BodyId id) const;
    void* user(BodyId id) const;

    // Holds two bodies together at a world pivot, so a loose body falls as one. The two bodies
    // no longer collide with each other. Returns kNoJoint if either id is absent; throws
    // std::invalid_argument for a body joined to itself.
    JointId addJoint(BodyId a, BodyId b, const Vec3& worldPivot, const JointLimits& limits = {});
    void removeJoint(JointId id);
    bool hasJoint(JointId id) const;

    // Runs fixed steps of kFixedStep for the game time passed (scaled time: slow motion slows
    // physics), carrying the remainder to the next call; time past kMaxStepsPerCall steps is
    // dropped so a stall does not snowball. Call once per frame after the caller has moved the
    // kinematic bodies. Same calls in the same order give the same results. Throws
    // std::invalid_argument for a negative or non-finite delta, changing nothing.
    void step(float gameDelta);

    // Begin-contact events of the last step() call, both sides of each pair, in step order and
    // by (self, other) within a fixed step. A pair reports again only after it has parted.
    // Cleared by the next step(); handlers may remove bodies while reading it, so ids in it may
    // be absent by the time they are read.
    const std::vector<ContactEvent>& contacts() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
