/*
 * Runs a Bullet rigid-body world in fixed steps behind integer handles. Bodies and joints are
 * built as Bullet objects and kept in slot tables; a rigid body carries its slot index, which
 * leads back from a contact to an id. A call of step() adds game time to an accumulator and spends
 * it in whole steps: poses and velocities are recorded before a step, and after it the contacts
 * are compared with the previous step's to find pairs that began touching. Interpolated poses,
 * rest state and contact events all draw on that record. A Bullet object must leave the world
 * before its slot is erased.
 */
#include "engine/PhysicsWorld3D.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Bullet's constructor takes w last while Quat is filled w first, so the parts change places here
// and again on the way back.
btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform toBt(const Pose& pose) {
    return btTransform(toBt(pose.rotation), toBt(pose.position));
}
Pose toPose(const btTransform& t) {
    return {toGlm(t.getOrigin()), toGlm(t.getRotation())};
}

// Float sums of scaled deltas can land a hair short of a whole step; the slack keeps a step on
// the frame where it is due rather than the next.
constexpr double kStepSlack = 1e-6;

// A dynamic body comes to rest when neither its centre nor, through its spin, the rim of its bounding
// sphere moves faster than this. Spin is judged at the rim so that a thin limb rocking in place
// rests as a wide body does; one plain limit on spin kept loose ragdolls awake for good.
constexpr float kRestSpeed = 0.8f;

// Ids are generation << 16 | slot index; generation 0 is never used, so 0 is never an id.
template <class T> class Slots {
public:
    // Slot 3 in generation 2 gives 0x00020003. Joining the index with the slot's present
    // generation is right only while the slot is live.
    uint32_t idAt(uint32_t index) const { return uint32_t(entries_[index].generation) << 16 | index; }

    // A stale id fails on the generation, and id 0 fails because no slot has generation 0. The
    // pointer leads into the vector, so it must not be kept across an insert, which may move the
    // entries.
    T* find(uint32_t id) {
        const uint32_t index = id & 0xFFFF;
        if (index >= entries_.size())
            return nullptr;
        Entry& entry = entries_[index];
        return entry.live && entry.generation == id >> 16 ? &entry.value : nullptr;
    }
    const T* find(uint32_t id) const { return const_cast<Slots*>(this)->find(id); }
    T& at(uint32_t index) { return entries_[index].value; }

    // Reuses the oldest free slot so a stale id meets its slot's next generations as late as possible.
    uint32_t insert(T value) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.front();
            free_.pop_front();
        } else {
            // The index has 16 bits of the id, so 65536 slots are the most that ids can tell
            // apart.
            if (entries_.size() > 0xFFFF)
                throw std::length_error("PhysicsWorld3D: more than 65536 bodies or joints");
            index = uint32_t(entries_.size());
            entries_.emplace_back();
        }
        entries_[index].value = std::move(value);
        entries_[index].live = true;
        return idAt(index);
    }

    // Does not check the id, so callers look it up with find first. Assigning an empty value
    // destroys the Bullet objects held in the slot, which is why they have to be out of the world
    // by then.
    void erase(uint32_t id) {
        const uint32_t index = id & 0xFFFF;
        Entry& entry = entries_[index];
        entry.value = T{};
        entry.live = false;
        // The generation skips 0 when it wraps, so slot 0 can never produce the id that means
        // nothing.
        entry.generation = entry.generation == 0xFFFF ? 1 : entry.generation + 1;
        free_.push_back(index);
    }

    // The callback may erase entries, since that only marks a slot and leaves the vector's length
    // alone; removeBody relies on this. It must not insert, which could move the entry it holds a
    // reference to.
    template <class F> void forEach(F&& f) {
        for (uint32_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].live)
                f(idAt(i), entries_[i].value);
    }

private:
    struct Entry {
        T value{};
        uint16_t generation = 1;
        bool live = false;
    };
    std::vector<Entry> entries_;
    std::deque<uint32_t> free_;
};

// Bullet keeps raw pointers to the rigid body and its shape. Both live on the heap, so those
// pointers hold when the Body itself moves as the slot vector grows. The shape is declared first
// and so outlives the rigid body that uses it.
struct Body {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> rigid;
    float mass = 0;
    bool kinematic = false;
    bool useGravity = true;
    int layer = 0;
    void* user = nullptr;
    btVector3 velocityBeforeStep{0, 0, 0};
    btTransform poseBeforeStep = btTransform::getIdentity();
    // Asleep since before the last fixed step, so the two values above are its velocity and pose now.
    bool settled = false;

    // Mass alone does not decide this: a kinematic body may have a mass above 0, kept for a later
    // switch by setKinematic.
    bool isDynamic() const { return !kinematic && mass > 0; }
};

struct Joint {
    std::unique_ptr<btTypedConstraint> constraint;
    BodyId a = kNoBody;
    BodyId b = kNoBody;
};

// Static pairs never meet; kinematic and static bodies meet only through a trigger, so a fighter
// moved by code still passes through trigger volumes.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Once a filter callback is set, Bullet no longer makes its own group and mask test, so it
        // is made here. Both sides must accept each other, which is why setLayersCollide changes
        // two masks.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject())
            return true;
        const bool hasTrigger = !a->hasContactResponse() || !b->hasContactResponse();
        return hasTrigger && (a->isKinematicObject() || b->isKinematicObject());
    }
};

// Contacts against a box come out less exact the longer the box is, and on a floor of a few
// hundred metres small bodies never stop trembling. A fixed box that long is laid as pieces of one
// shape, none longer than this.
constexpr float kLongestPiece = 160;

class PiecedBox : public btCompoundShape {
public:
    // A half extent of 200 in three pieces gives pieces of half extent 66.7 set 133.3 apart, with
    // centres at -133.3, 0 and 133.3. The children all point to the single piece_, which the
    // compound does not own, so it lives in this object.
    PiecedBox(const btVector3& halfExtents, const btVector3& pieces)
        : btCompoundShape(true, int(pieces.x() * pieces.y() * pieces.z())), piece_(halfExtents / pieces) {
        const btVector3 step = 2 * halfExtents / pieces;
        for (int i = 0; i < int(pieces.x()); ++i)
            for (int j = 0; j < int(pieces.y()); ++j)
                for (int k = 0; k < int(pieces.z()); ++k) {
                    const btVector3 at =
                        -halfExtents +
                        step * btVector3(btScalar(i) + 0.5f, btScalar(j) + 0.5f, btScalar(k) + 0.5f);
                    addChildShape(btTransform(btQuaternion::getIdentity(), at), &piece_);
                }
    }

private:
    btBoxShape piece_;
};

// Size checks are written as a negated comparison so that NaN is refused along with zero and
// negative sizes. The flag for a fixed body is what allows a long box to be split.
std::unique_ptr<btCollisionShape> makeShape(const Shape& shape, bool fixed) {
    switch (shape.kind) {
    case Shape::Kind::Box: {
        const Vec3& h = shape.halfExtents;
        if (!(h.x > 0 && h.y > 0 && h.z > 0))
            throw std::invalid_argument("PhysicsWorld3D: box half extents must all be above 0");
        // Pieces are counted for each axis: a full length of 160 gives 1, and 400 gives ceil(2.5)
        // = 3. A box with 1 on every axis stays a plain box.
        const Vec3 pieces = glm::ceil(h * 2.0f / kLongestPiece);
        if (fixed && pieces != Vec3(1))
            return std::make_unique<PiecedBox>(toBt(h), toBt(pieces));
        return std::make_unique<btBoxShape>(toBt(h));
    }
    case Shape::Kind::Sphere:
        if (!(shape.radius > 0))
            throw std::invalid_argument("PhysicsWorld3D: sphere radius must be above 0");
        return std::make_unique<btSphereShape>(shape.radius);
    case Shape::Kind::Capsule:
        if (!(shape.radius > 0) || !(shape.height >= 2 * shape.radius))
            throw std::invalid_argument(
                "PhysicsWorld3D: capsule needs radius above 0 and height of at least 2 x radius");
        // Bullet's capsule height leaves out the caps. A full height of 1.8 with radius 0.3
        // becomes a middle part of 1.2, and a height of exactly twice the radius leaves 0, a ball.
        return std::make_unique<btCapsuleShape>(shape.radius, shape.height - 2 * shape.radius);
    }
    throw std::invalid_argument("PhysicsWorld3D: unknown shape kind");
}

// Bullet's default pools, 4096 of each, are megabytes written at start and held for the whole run.
// A level at its busiest holds about a hundred pairs; the sixteen-fold track, about a thousand,
// takes the rest from the heap, alike in effect.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = PhysicsWorld3D::kPooledPairs;
    info.m_defaultMaxCollisionAlgorithmPoolSize = PhysicsWorld3D::kPooledPairs;
    return info;
}

// The smaller id goes in the upper half, so a pair has one key whichever body comes first: ids
// 0x10002 and 0x10001 give 0x0001000100010002 in either order.
uint64_t pairKey(BodyId a, BodyId b) {
    return uint64_t(std::min(a, b)) << 32 | std::max(a, b);
}

} // namespace

// Declaration order matters: the world is given pointers to the dispatcher, broadphase, solver and
// configuration, so it is built after them and destroyed before them.
struct PhysicsWorld3D::Impl {
    PairFilter filter;
    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    Slots<Body> bodies;
    Slots<Joint> joints;
    // One bit for each layer that this layer meets. Bullet is given the mask when a body is added,
    // so a later change reaches a body only when it is added again.
    int layerMasks[kLayerCount];
    double accumulator = 0;
    static constexpr std::size_t contactRoom = 256;
    std::vector<ContactEvent> contacts;
    // Pair keys with their contact records for the fixed step just run. The records belong to
    // Bullet and may be gone after another step, so the pointers are used only while contacts are
    // being collected.
    std::vector<std::pair<uint64_t, const btPersistentManifold*>> touching;
    // Keys of the pairs that touched in the previous fixed step, sorted and without repeats, as
    // the binary search needs.
    std::vector<uint64_t> wasTouching;

    Impl() {
        std::fill(std::begin(layerMasks), std::end(layerMasks), ~0);
        // Room for a pile of coins and bodies touching, so the contact lists seldom grow in play.
        contacts.reserve(contactRoom);
        touching.reserve(contactRoom);
        wasTouching.reserve(contactRoom);
        // Process-wide, but pure functions of the two bodies, so every world agrees on them.
        gCalculateCombinedFrictionCallback = [](const btCollisionObject* a, const btCollisionObject* b) {
            return std::sqrt(a->getFriction() * b->getFriction());
        };
        gCalculateCombinedRestitutionCallback = [](const btCollisionObject* a, const btCollisionObject* b) {
            return std::max(a->getRestitution(), b->getRestitution());
        };
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setInternalTickCallback(&Impl::beforeFixedStep, this, true);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Every move of a body wakes it, so the box of a sleeping one is still where it lies.
        world.setForceUpdateAllAabbs(false);
    }

    // The slot tables are declared after the world and so are destroyed before it. Taking
    // everything out here keeps the world from reaching freed objects in its own destructor.
    // Joints go first because they refer to the bodies.
    ~Impl() {
        joints.forEach([&](JointId, Joint& joint) { world.removeConstraint(joint.constraint.get()); });
        bodies.forEach([&](BodyId, Body& body) { world.removeRigidBody(body.rigid.get()); });
    }

    // Bullet calls this at the start of a step, when the velocity of a moved kinematic body has
    // been worked out but contacts have not yet changed any velocity. A body found asleep is
    // recorded once more, so that its stored pose equals its present one, and is then skipped
    // until it wakes.
    static void beforeFixedStep(btDynamicsWorld* world, btScalar) {
        auto* self = static_cast<Impl*>(world->getWorldUserInfo());
        self->bodies.forEach([](BodyId, Body& body) {
            const bool asleep = !body.rigid->isActive();
            if (asleep && body.settled)
                return;
            body.velocityBeforeStep = body.rigid->getLinearVelocity();
            body.poseBeforeStep = body.rigid->getWorldTransform();
            body.settled = asleep;
        });
    }

    void addToWorld(Body& body) {
        world.addRigidBody(body.rigid.get(), int(1u << body.layer), layerMasks[body.layer]);
    }

    // Puts mass, flags, activation and gravity in line with the body's kind; starts it at rest.
    void applyMotion(Body& body) {
        btRigidBody& rigid = *body.rigid;
        btVector3 inertia(0, 0, 0);
        if (body.isDynamic())
            body.shape->calculateLocalInertia(body.mass, inertia);
        rigid.setMassProps(body.isDynamic() ? body.mass : 0, inertia);
        rigid.updateInertiaTensor();
        // Only the kinematic bit is cleared, so the trigger flag and the static flag just set by
        // the mass remain.
        int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (body.kinematic)
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rigid.setCollisionFlags(flags);
        // The plain setter refuses to leave DISABLE_DEACTIVATION, so a body that turns dynamic
        // could never sleep again without the forced call.
        rigid.forceActivationState(body.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        rigid.setDeactivationTime(0);
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        rigid.clearForces();
        // Bullet derives a kinematic body's velocity from the distance between this transform and
        // the present one. Setting them equal keeps an old pose from appearing as a sudden move.
        rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
        body.poseBeforeStep = rigid.getWorldTransform();
        body.settled = false;
        // Comes after the mass is set, because Bullet stores gravity as a force scaled by mass.
        applyGravity(body);
    }

    void applyGravity(Body& body) {
        btRigidBody& rigid = *body.rigid;
        if (body.useGravity) {
            // The flag matters beyond this call: while it is set, Bullet does not give the body
            // the world's gravity when it is added or when world gravity changes.
            rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rigid.setGravity(world.getGravity());
        } else {
            rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rigid.setGravity(btVector3(0, 0, 0));
        }
    }

    void collectBeginContacts() {
        touching.clear();
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            // A record without points means that the bounds overlap but the surfaces do not touch.
            if (manifold->getNumContacts() == 0)
                continue;
            const BodyId a = bodies.idAt(uint32_t(manifold->getBody0()->getUserIndex()));
            const BodyId b = bodies.idAt(uint32_t(manifold->getBody1()->getUserIndex()));
            touching.emplace_back(pairKey(a, b), manifold);
        }
        // Bullet's record order depends on its own bookkeeping. Sorting by key gives a repeatable
        // order and puts records of the same pair side by side, so repeats are found by looking at
        // the neighbour.
        std::sort(touching.begin(), touching.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });

        // Events from earlier fixed steps of the same step() call are already in the list. Sorting
        // only from here on keeps the steps in order.
        const size_t firstNew = contacts.size();
        for (size_t i = 0; i < touching.size(); ++i) {
            const uint64_t key = touching[i].first;
            if (i > 0 && touching[i - 1].first == key)
                continue;
            if (!std::binary_search(wasTouching.begin(), wasTouching.end(), key))
                reportBegin(*touching[i].second);
        }
        std::sort(contacts.begin() + std::ptrdiff_t(firstNew), contacts.end(),
                  [](const ContactEvent& x, const ContactEvent& y) {
                      return x.self != y.self ? x.self < y.self : x.other < y.other;
                  });

        // Replaced as a whole, so a pair that is apart for a single fixed step counts as new when
        // it touches again. Keys include generations, so a new body in a reused slot does not
        // inherit old contacts.
        wasTouching.clear();
        for (const auto& [key, manifold] : touching)
            if (wasTouching.empty() || wasTouching.back() != key)
                wasTouching.push_back(key);
    }

    // Needs at least one contact point, which the caller has checked. Distance is negative where
    // bodies overlap, so the smallest is the deepest: of -0.01 and -0.03 the second is taken.
    void reportBegin(const btPersistentManifold& manifold) {
        const btManifoldPoint* deepest = &manifold.getContactPoint(0);
        for (int i = 1; i < manifold.getNumContacts(); ++i)
            if (manifold.getContactPoint(i).getDistance() < deepest->getDistance())
                deepest = &manifold.getContactPoint(i);
        const Vec3 point = toGlm((deepest->getPositionWorldOnA() + deepest->getPositionWorldOnB()) * 0.5f);

        const btCollisionObject* objects[2] = {manifold.getBody0(), manifold.getBody1()};
        const bool trigger = !objects[0]->hasContactResponse() || !objects[1]->hasContactResponse();
        BodyId ids[2];
        const Body* parts[2];
        for (int side = 0; side < 2; ++side) {
            const auto index = uint32_t(objects[side]->getUserIndex());
            ids[side] = bodies.idAt(index);
            parts[side] = &bodies.at(index);
        }
        const float relativeSpeed = (parts[0]->velocityBeforeStep - parts[1]->velocityBeforeStep).length();
        // A coin falling at 5 m/s onto static ground gives two events with relative speed 5. The
        // ground's event shows the coin's velocity and mass; the coin's event shows zero for both.
        for (int side = 0; side < 2; ++side) {
            const Body& other = *parts[1 - side];
            contacts.push_back({ids[side], ids[1 - side], toGlm(other.velocityBeforeStep), other.mass, point,
                                relativeSpeed, trigger});
        }
    }
};

PhysicsWorld3D::PhysicsWorld3D() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying impl_ needs the full definition of Impl, which the header only
// declares.
PhysicsWorld3D::~PhysicsWorld3D() = default;

int PhysicsWorld3D::overlappingPairs() const {
    return impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}

void PhysicsWorld3D::setGravity(const Vec3& gravity) {
    impl_->world.setGravity(toBt(gravity));
}

void PhysicsWorld3D::setLayersCollide(uint32_t layerA, uint32_t layerB, bool collide) {
    if (layerA >= kLayerCount || layerB >= kLayerCount)
        throw std::invalid_argument("PhysicsWorld3D::setLayersCollide: layers run from 0 to 31");
    // PairFilter asks both masks, so the rule is written in both directions. The shift is unsigned
    // so that layer 31 can use the top bit.
    auto set = [&](uint32_t layer, uint32_t with) {
        const int bit = int(1u << with);
        impl_->layerMasks[layer] = collide ? impl_->layerMasks[layer] | bit : impl_->layerMasks[layer] & ~bit;
    };
    set(layerA, layerB);
    set(layerB, layerA);
}

// Arguments and shape are checked before a slot is taken, and the body enters the world last, so
// bad input throws without leaving anything behind.
BodyId PhysicsWorld3D::createBody(const BodyDesc& desc) {
    // The negated comparison catches NaN as well as negative values, and the second test catches
    // infinity.
    if (!(desc.mass >= 0) || !std::isfinite(desc.mass))
        throw std::invalid_argument("PhysicsWorld3D::createBody: mass must be finite and not negative, got " +
                                    std::to_string(desc.mass));
    if (desc.layer >= kLayerCount)
        throw std::invalid_argument("PhysicsWorld3D::createBody: layer " + std::to_string(desc.layer) +
                                    " is past 31");
    if (!(desc.friction >= 0) || !(desc.restitution >= 0))
        throw std::invalid_argument(
            "PhysicsWorld3D::createBody: friction and restitution must not be negative");

    Body body;
    body.shape = makeShape(desc.shape, desc.mass == 0 && !desc.kinematic);
    body.mass = desc.mass;
    body.kinematic = desc.kinematic;
    body.useGravity = desc.useGravity;
    body.layer = int(desc.layer);
    body.user = desc.user;

    // Mass starts at 0 because applyMotion sets the real one. With no motion state, poses are read
    // and written directly on the rigid body.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body.shape.get());
    info.m_startWorldTransform = toBt(Pose{desc.position, glm::normalize(desc.rotation)});
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    body.rigid = std::make_unique<btRigidBody>(info);
    btVector3 sphereCenter;
    btScalar sphereRadius = 0;
    body.shape->getBoundingSphere(sphereCenter, sphereRadius);
    // Rim speed is spin times radius, so the limit on spin is the rest speed divided by it: 1.6
    // rad/s for a bounding radius of 0.5, and 0.4 for one of 2.
    body.rigid->setSleepingThresholds(kRestSpeed, kRestSpeed / sphereRadius);
    if (desc.isTrigger)
        body.rigid->setCollisionFlags(body.rigid->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);

    btRigidBody* rigid = body.rigid.get();
    const BodyId id = impl_->bodies.insert(std::move(body));
    // Contacts use this index to find the id and the Body again, so it has to be set before the
    // body enters the world.
    rigid->setUserIndex(int(id & 0xFFFF));
    Body& stored = *impl_->bodies.find(id);
    impl_->applyMotion(stored);
    impl_->addToWorld(stored);
    return id;
}

void PhysicsWorld3D::removeBody(BodyId id) {
    Body* body = impl_->bodies.find(id);
    if (!body)
        return;
    // Joints go first, while both of their bodies still exist, since a constraint refers to the
    // two rigid bodies.
    impl_->joints.forEach([&](JointId jointId, Joint& joint) {
        if (joint.a == id || joint.b == id)
            removeJoint(jointId);
    });
    impl_->world.removeRigidBody(body->rigid.get());
    impl_->bodies.erase(id);
}

bool PhysicsWorld3D::hasBody(BodyId id) const {
    return impl_->bodies.find(id) != nullptr;
}

void PhysicsWorld3D::setPose(BodyId id, const Pose& pose) {
    Body* body = impl_->bodies.find(id);
    if (!body)
        return;
    const btTransform transform = toBt(Pose{pose.position, glm::normalize(pose.rotation)});
    body->rigid->setWorldTransform(transform);
    // The interpolation transform is left at the old pose on purpose: the next fixed step divides
    // the move by its length to get a velocity, so 0.05 m becomes 3 m/s. If that call runs several
    // steps, the first takes the whole move.
    if (body->kinematic)
        return;
    // A teleport must not be drawn as a slide, so the earlier pose is overwritten too and
    // interpolatedPose has nothing to blend.
    body->rigid->setInterpolationWorldTransform(transform);
    body->poseBeforeStep = transform;
    body->settled = false;
    // Activation is forced so that static bodies wake as well; Bullet refreshes the bounds of
    // active bodies only, as set up in Impl.
    body->rigid->activate(true);
}

Pose PhysicsWorld3D::pose(BodyId id) const {
    const Body* body = impl_->bodies.find(id);
    return body ? toPose(body->rigid->getWorldTransform()) : Pose{};
}

Pose PhysicsWorld3D::interpolatedPose(BodyId id) const {
    const Body* body = impl_->bodies.find(id);
    if (!body)
        return {};
    const btTransform& current = body->rigid->getWorldTransform();
    const Pose now = toPose(current);
    // A blend of a pose with itself would come out a rounding away from it.
    if (!body->isDynamic() || body->poseBeforeStep == current)
        return now;
    const Pose before = toPose(body->poseBeforeStep);
    // The share of a step still waiting in the accumulator: 0.005 s left of 1/60 s gives 0.3, so
    // the body is drawn 30% of the way from the earlier pose to the latest.
    const float t = std::clamp(float(impl_->accumulator / kFixedStep), 0.0f, 1.0f);
    return {glm::mix(before.position, now.position, t), glm::slerp(before.rotation, now.rotation, t)};
}

bool PhysicsWorld3D::setKinematic(BodyId id, bool kinematic) {
    Body* body = impl_->bodies.find(id);
    if (!body)
        return false;
    if (body->kinematic == kinematic)
        return true;
    // Without mass the body would turn static rather than dynamic, so the request is refused
    // before anything changes.
    if (!kinematic && body->mass <= 0)
        return false;
    // Out of the world and back, so the broadphase and islands see the new kind afresh.
    impl_->world.removeRigidBody(body->rigid.get());
    body->kinematic = kinematic;
    impl_->applyMotion(*body);
    // The touching pairs of the previous step are kept, so a pair still in contact at the next
    // fixed step does not report a new beginning.
    impl_->addToWorld(*body);
    return true;
}

bool PhysicsWorld3D::isResting(BodyId id) const {
    const Body* body = impl_->bodies.find(id);
    // The settled flag is refreshed only at the start of a fixed step, so the activity test is
    // needed to notice a body woken since then.
    return body && body->isDynamic() && body->settled && !body->rigid->isActive();
}

bool PhysicsWorld3D::isKinematic(BodyId id) const {
    const Body* body = impl_->bodies.find(id);
    return body && body->kinematic;
}

void PhysicsWorld3D::setUseGravity(BodyId id, bool useGravity) {
    Body* body = impl_->bodies.find(id);
    if (!body || body->useGravity == useGravity)
        return;
    body->useGravity = useGravity;
    impl_->applyGravity(*body);
    // A sleeping body is not moved by gravity, so without waking it the change would not show
    // until something else did.
    body->rigid->activate(true);
}

void PhysicsWorld3D::setLinearVelocity(BodyId id, const Vec3& velocity) {
    Body* body = impl_->bodies.find(id);
    if (!body || !body->isDynamic())
        return;
    body->rigid->setLinearVelocity(toBt(velocity));
    body->rigid->activate(true);
}

void PhysicsWorld3D::addVelocity(BodyId id, const Vec3& delta) {
    // An absent id reads as zero velocity and is then ignored by the setter, so no check is needed
    // here.
    setLinearVelocity(id, linearVelocity(id) + delta);
}

Vec3 PhysicsWorld3D::linearVelocity(BodyId id) const {
    const Body* body = impl_->bodies.find(id);
    return body ? toGlm(body->rigid->getLinearVelocity()) : Vec3{0};
}

float PhysicsWorld3D::mass(BodyId id) const {
    const Body* body = impl_->bodies.find(id);
    return body ? body->mass : 0;
}

void* PhysicsWorld3D::user(BodyId id) const {
    const Body* body = impl_->bodies.find(id);
    return body ? body->user : nullptr;
}

JointId PhysicsWorld3D::addJoint(BodyId a, BodyId b, const Vec3& worldPivot, const JointLimits& limits) {
    if (a == b)
        throw std::invalid_argument("PhysicsWorld3D::addJoint: a body cannot be joined to itself");
    if (!(glm::length(limits.twistAxis) > 0))
        throw std::invalid_argument("PhysicsWorld3D::addJoint: twist axis must not be zero");
    Body* bodyA = impl_->bodies.find(a);
    Body* bodyB = impl_->bodies.find(b);
    if (!bodyA || !bodyB)
        return kNoJoint;

    // The cone-twist frame twists about its X axis; turn X onto the requested axis.
    const btTransform pivot(shortestArcQuat(btVector3(1, 0, 0), toBt(glm::normalize(limits.twistAxis))),
                            toBt(worldPivot));
    // Each body needs the shared pivot in its own space, hence the inverse of its transform. For
    // an unrotated body at height 1, a pivot at height 1.5 lies 0.5 above its origin.
    auto constraint = std::make_unique<btConeTwistConstraint>(
        *bodyA->rigid, *bodyB->rigid, bodyA->rigid->getWorldTransform().inverse() * pivot,
        bodyB->rigid->getWorldTransform().inverse() * pivot);
    constraint->setLimit(limits.swingSpan, limits.swingSpan, limits.twistSpan);
    impl_->world.addConstraint(constraint.get(), true);
    return impl_->joints.insert(Joint{std::move(constraint), a, b});
}

void PhysicsWorld3D::removeJoint(JointId id) {
    Joint* joint = impl_->joints.find(id);
    if (!joint)
        return;
    // The world holds only a raw pointer, so the constraint leaves it before erase destroys the
    // object.
    impl_->world.removeConstraint(joint->constraint.get());
    impl_->joints.erase(id);
}

bool PhysicsWorld3D::hasJoint(JointId id) const {
    return impl_->joints.find(id) != nullptr;
}

void PhysicsWorld3D::step(float gameDelta) {
    if (!std::isfinite(gameDelta) || gameDelta < 0)
        throw std::invalid_argument("PhysicsWorld3D::step: game delta must be finite and not negative, got " +
                                    std::to_string(gameDelta));
    Impl& impl = *impl_;
    // Cleared even when too little time has gathered for a step, so events are not handed out
    // twice. With deltas of 0.004 s the first four calls run no step and the fifth runs one,
    // leaving about 0.0033 s.
    impl.contacts.clear();
    impl.accumulator += gameDelta;
    int steps = 0;
    while (impl.accumulator + kStepSlack >= kFixedStep && steps < kMaxStepsPerCall) {
        // With zero substeps Bullet runs exactly one step of the given length and keeps no time of
        // its own, so the accumulator here is the only clock.
        impl.world.stepSimulation(kFixedStep, 0, kFixedStep);
        // Has to follow every single step, because the next one overwrites the recorded velocities
        // and the contact records.
        impl.collectBeginContacts();
        impl.accumulator -= kFixedStep;
        ++steps;
    }
    // Drops the whole steps beyond the limit and keeps the fraction: 0.21 s is 12.6 steps, of
    // which 8 run, 4 are dropped and about 0.01 s is carried over. The lower bound removes the
    // tiny negative rest left when a step ran early within the slack.
    impl.accumulator = std::max(0.0, std::fmod(impl.accumulator, double(kFixedStep)));
}

const std::vector<ContactEvent>& PhysicsWorld3D::contacts() const {
    return impl_->contacts;
}

} // namespace engine
