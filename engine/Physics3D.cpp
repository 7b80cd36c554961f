#include "engine/Physics3D.hpp"

#include "engine/Runtime.hpp"

#include <algorithm>

namespace engine {

namespace {
Pose poseOf(const Transform::World& world, const Vec3& center) {
    return {world.position + world.rotation * center, world.rotation};
}

Pose poseOf(const Object& object, const Vec3& center) {
    return poseOf(object.transform.world(), center);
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
    followed_ = transform().world().version;
    physics.statics_.push_back(this);
}

void Collider3D::onDisable() {
    Physics3D& physics = runtime().physics3d();
    std::erase(physics.statics_, this);
    if (body_ != kNoBody)
        physics.removeBody(body_);
    Physics3D::colliderLeaves(*this);
}

void Physics3D::colliderLeaves(Collider3D& collider) {
    if (!collider.destroyPending_)
        return; // a collider only disabled still shapes its object's body
    for (const auto& component : collider.object().components())
        if (auto* rigidbody = dynamic_cast<Rigidbody*>(component.get());
            rigidbody && rigidbody->collider_ == &collider)
            rigidbody->collider_ = collider.object().get<Collider3D>();
}

void Rigidbody::onEnable() {
    Collider3D* collider = object().get<Collider3D>();
    if (!collider)
        throw SetupError("rigid body on " + object().name + " has no collider");
    Physics3D& physics = runtime().physics3d();
    if (collider->body_ != kNoBody) {
        // Added after its collider: the collider's static body gives way to this one.
        std::erase(physics.statics_, collider);
        physics.removeBody(collider->body_);
    }
    body_ = physics.createBody(object(), *collider, this);
    collider_ = collider;
    const Transform::World now = transform().world();
    written_ = poseOf(now, collider->center);
    synced_ = now.version;
    syncedKinematic_ = isKinematic;
    restWritten_ = false;
    physics.rigidbodies_.push_back(this);
}

void Rigidbody::onDisable() {
    Physics3D& physics = runtime().physics3d();
    std::erase(physics.rigidbodies_, this);
    if (body_ != kNoBody)
        physics.removeBody(body_);
    collider_ = nullptr;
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
    // Only objects that moved are followed. Placing a static body wakes it, and a woken floor would
    // have every body asleep on it tested against it again at every step. Nothing is written until
    // the world has stepped, so the objects' shared parents are checked once.
    const std::uint64_t reading = Transform::startReadPass();
    for (Collider3D* c : statics_) {
        const Transform::World now = c->transform().world(reading);
        if (now.version == c->followed_)
            continue;
        world_.setPose(c->body_, poseOf(now, c->center));
        c->followed_ = now.version;
    }
    for (Rigidbody* r : rigidbodies_) {
        const bool kinematic = world_.isKinematic(r->body_);
        const Transform::World seen = r->transform().world(reading);
        if (seen.version == r->synced_ && kinematic == r->syncedKinematic_)
            continue;
        r->synced_ = seen.version;
        r->syncedKinematic_ = kinematic;
        const Pose now = poseOf(seen, r->center());
        // Kinematic bodies follow their objects; a dynamic one is teleported when code moved it.
        bool movedByCode = now.position != r->written_.position || now.rotation != r->written_.rotation;
        if (kinematic || movedByCode)
            world_.setPose(r->body_, now);
    }
    world_.step(gameDelta);
    // Until the first write here, every object stands as the loop above found it.
    std::uint64_t sinceWrite = 0;
    for (Rigidbody* r : rigidbodies_) {
        if (world_.isKinematic(r->body_))
            continue;
        // Once written at rest, the object already stands where its sleeping body lies.
        const bool resting = world_.isResting(r->body_);
        if (resting && r->restWritten_ &&
            (sinceWrite == 0 || r->transform().world(sinceWrite).version == r->synced_))
            continue;
        const Vec3 center = r->center();
        Pose pose = world_.interpolatedPose(r->body_);
        r->transform().setRotation(pose.rotation);
        r->transform().setPosition(pose.position - pose.rotation * center);
        sinceWrite = Transform::startReadPass();
        const Transform::World written = r->transform().world(sinceWrite);
        r->written_ = poseOf(written, center);
        r->synced_ = written.version;
        r->restWritten_ = resting;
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
