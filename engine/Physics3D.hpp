#pragma once

#include "engine/Component.hpp"
#include "engine/PhysicsWorld3D.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class Runtime;
class Rigidbody;

// The shape of a 3D body. On an object with a Rigidbody it shapes that body; alone it is a
// static body (or a static trigger) that follows its object.
class Collider3D : public Component {
public:
    Vec3 center{0};
    bool isTrigger = false;
    float friction = 0.5f;
    float bounciness = 0;
    virtual Shape shape() const = 0;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics3D;
    friend class Rigidbody;
    BodyId body_ = kNoBody;
    std::uint64_t followed_ = 0; // world version of the object when its static body was last placed
};

class BoxCollider : public Cloneable<BoxCollider, Collider3D> {
public:
    Vec3 size{1, 1, 1};
    Shape shape() const override { return Shape::box(size * 0.5f); }
};

class SphereCollider : public Cloneable<SphereCollider, Collider3D> {
public:
    float radius = 0.5f;
    Shape shape() const override { return Shape::sphere(radius); }
};

class CapsuleCollider : public Cloneable<CapsuleCollider, Collider3D> {
public:
    float radius = 0.5f;
    float height = 2;
    Shape shape() const override { return Shape::capsule(radius, height); }
};

// A body moved by physics (dynamic) or by its object (kinematic). Needs a collider on its object.
class Rigidbody : public Cloneable<Rigidbody> {
public:
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;

    Vec3 velocity() const;
    void setVelocity(const Vec3& velocity);
    void addVelocity(const Vec3& delta);
    void setKinematic(bool kinematic);
    void setUseGravity(bool gravity);
    BodyId body() const { return body_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics3D;
    Vec3 center() const { return collider_ ? collider_->center : Vec3(0); }

    BodyId body_ = kNoBody;
    Collider3D* collider_ = nullptr; // the collider that shapes the body, while enabled
    Pose written_;                   // where physics last put the object; any other pose was set by code
    // World version of the object when body and object last agreed, and the kind of body then: while
    // both hold, neither code nor physics has moved the object since.
    std::uint64_t synced_ = 0;
    bool syncedKinematic_ = false;
    // The object was written once since the body came to rest, so it stands exactly where the body is.
    bool restWritten_ = false;
};

// Holds this object's body to another body at this object's position, so a loose body falls as one.
class Joint : public Cloneable<Joint> {
public:
    Ref<Rigidbody> connectedBody;
    JointLimits limits;

    void remapRefs(const CloneMap& map) override { map.remap(connectedBody); }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics3D;
    JointId joint_ = kNoJoint;
};

// Binds the rigid bodies and colliders of the scene to the physics world and steps it.
class Physics3D {
public:
    explicit Physics3D(Runtime& runtime);
    // Called once per frame with the scaled (game) delta, so slow motion slows the bodies:
    // kinematic and static bodies follow their objects, the world steps, dynamic bodies move
    // their objects, and contact hooks run.
    void step(float gameDelta);
    PhysicsWorld3D& world() { return world_; }

private:
    friend class Collider3D;
    friend class Rigidbody;
    friend class Joint;
    BodyId createBody(Object& object, const Collider3D& collider, const Rigidbody* rigidbody);
    void removeBody(BodyId& body);
    // A collider destroyed under a live rigid body hands the body the object's next collider.
    static void colliderLeaves(Collider3D& collider);
    void deliver(const ContactEvent& event);

    Runtime& runtime_;
    PhysicsWorld3D world_;
    std::vector<Rigidbody*> rigidbodies_;
    std::vector<Collider3D*> statics_;
    std::vector<Joint*> joints_;
};

} // namespace engine
