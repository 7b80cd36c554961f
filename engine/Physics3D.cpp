#include "engine/Physics3D.hpp"

#include "engine/Runtime.hpp"

#include <algorithm>

namespace engine {

namespace {
Pose poseOf(const Object& object, const Vec3& center) {
    Quat rotation = object.transform.rotation();
    return {object.transform.position() + rotation * center, rotation};
}
} // namespace

Physics3D::Physics3D(Runtime& runtime) : runtime_(runtime) {}

BodyId Physics3D::createBody(Object& object, const Collider3D& collider, const Rigidbody* rigidbody) {
    BodyDesc desc;
    desc.shape = collider.shape();
    desc.mass = rigidbody ? rigidbody->mass : 0;
    desc.kinematic = rigidbody && rigidbody->isKinematic;
    desc.useGravity = rigidbody ? rigidbody->useGravity : false;
    desc.isTrigger = collider.isTrigger;
    desc.layer = static_cast<std::uint32_t>(std::clamp(object.layer, 0, 31));
    Pose pose = poseOf(object, collider.center);
    desc.position = pose.position;
    desc.rotation = pose.rotation;
    desc.friction = collider.friction;
    desc.restitution = collider.bounciness;
    desc.user = &object;
    return world_.createBody(desc);
}

void Physics3D::removeBody(BodyId& body) {
    world_.removeBody(body);
    body = kNoBody;
}

void Collider3D::onEnable() {
    if (object().get<Rigidbody>())
        return; // the rigid body owns the physics body
    Physics3D& physics = runtime().physics3d();
    body_ = physics.createBody(object(), *this, nullptr);
    physics.statics_.push_back(this);
}

void Collider3D::onDisable() {
    Physics3D& physics = runtime().physics3d();
    std::erase(physics.statics_, this);
    if (body_ != kNoBody)
        physics.removeBody(body_);
}

void Rigidbody::onEnable() {
    const Collider3D* collider = object().get<Collider3D>();
    if (!collider)
        throw SetupError("rigid body on " + object().name + " has no collider");
    Physics3D& physics = runtime().physics3d();
    if (auto* shaping = object().get<Collider3D>(); shaping->body_ != kNoBody) {
        // Added after its collider: the collider's static body gives way to this one.
        std::erase(physics.statics_, shaping);
        physics.removeBody(shaping->body_);
    }
    body_ = physics.createBody(object(), *collider, this);
    written_ = poseOf(object(), collider->center);
    physics.rigidbodies_.push_back(this);
}

void Rigidbody::onDisable() {
    Physics3D& physics = runtime().physics3d();
    std::erase(physics.rigidbodies_, this);
    if (body_ != kNoBody)
        physics.removeBody(body_);
}

Vec3 Rigidbody::velocity() const {
    return runtime().physics3d().world().linearVelocity(body_);
}
void Rigidbody::setVelocity(const Vec3& v) {
    runtime().physics3d().world().setLinearVelocity(body_, v);
}
void Rigidbody::addVelocity(const Vec3& d) {
    runtime().physics3d().world().addVelocity(body_, d);
}

void Rigidbody::setKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (body_ != kNoBody)
        runtime().physics3d().world().setKinematic(body_, kinematic);
}

void Rigidbody::setUseGravity(bool gravity) {
    useGravity = gravity;
    if (body_ != kNoBody)
        runtime().physics3d().world().setUseGravity(body_, gravity);
}

void Joint::onEnable() {
    joint_ = kNoJoint; // a copy must make its own joint, not adopt the original's
    runtime().physics3d().joints_.push_back(this);
}

void Joint::onDisable() {
    Physics3D& physics = runtime().physics3d();
    std::erase(physics.joints_, this);
    if (joint_ != kNoJoint)
        physics.world().removeJoint(joint_);
    joint_ = kNoJoint;
}

void Physics3D::step(float gameDelta) {
    // Joints wait until both of their bodies exist (their objects may wake in either order).
    for (Joint* j : joints_) {
        if (j->joint_ != kNoJoint && world_.hasJoint(j->joint_))
            continue;
        Rigidbody* own = j->object().get<Rigidbody>();
        Rigidbody* other = j->connectedBody.get();
        if (own && other && world_.hasBody(own->body_) && world_.hasBody(other->body_))
            j->joint_ = world_.addJoint(own->body_, other->body_, j->transform().position(), j->limits);
    }
    for (Collider3D* c : statics_)
        world_.setPose(c->body_, poseOf(c->object(), c->center));
    for (Rigidbody* r : rigidbodies_) {
        const Collider3D* c = r->object().get<Collider3D>();
        Pose now = poseOf(r->object(), c ? c->center : Vec3(0));
        // Kinematic bodies follow their objects; a dynamic one is teleported when code moved it.
        bool movedByCode = now.position != r->written_.position || now.rotation != r->written_.rotation;
        if (world_.isKinematic(r->body_) || movedByCode)
            world_.setPose(r->body_, now);
    }
    world_.step(gameDelta);
    for (Rigidbody* r : rigidbodies_) {
        if (world_.isKinematic(r->body_))
            continue;
        const Collider3D* c = r->object().get<Collider3D>();
        Pose pose = world_.interpolatedPose(r->body_);
        r->transform().setRotation(pose.rotation);
        r->transform().setPosition(pose.position - pose.rotation * (c ? c->center : Vec3(0)));
        r->written_ = poseOf(r->object(), c ? c->center : Vec3(0));
    }
    for (const ContactEvent& e : world_.contacts())
        deliver(e);
}

void Physics3D::deliver(const ContactEvent& e) {
    auto* self = static_cast<Object*>(world_.user(e.self));
    auto* other = static_cast<Object*>(world_.user(e.other));
    if (!self || !other)
        return;
    Ref<Object> selfRef(self);
    for (std::size_t i = 0; selfRef && i < self->components().size(); ++i) {
        Component& c = *self->components()[i];
        if (!c.enabled())
            continue;
        if (e.trigger)
            runtime_.guarded("onTriggerEnter", [&] { c.onTriggerEnter(TriggerContact{Ref<Object>(other)}); });
        else
            runtime_.guarded("onCollisionEnter", [&] {
                c.onCollisionEnter(
                    Collision{Ref<Object>(other), e.otherVelocity, e.otherMass, e.point, e.relativeSpeed});
            });
    }
}

} // namespace engine
