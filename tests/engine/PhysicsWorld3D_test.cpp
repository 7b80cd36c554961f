/*
 * Tests the physics world by itself, without objects or components: bodies are described by a
 * BodyDesc, addressed by id and moved on by step(). Small builders make spheres, boxes and a
 * ground, run() advances whole fixed steps, and eventsOf() picks one body's side of the contacts.
 * Since contacts() holds what the latest step() found, tests that count contacts read it after
 * each step. The later part covers determinism, leftover time, refused input, and bodies that fall
 * asleep and wake again.
 */
#include "engine/PhysicsWorld3D.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

using namespace engine;

namespace {

// Passing exactly this much to step() runs one simulation step and leaves no remainder, so loops
// in these tests can count steps.
constexpr float kStep = PhysicsWorld3D::kFixedStep;

BodyDesc sphereAt(Vec3 position, float mass = 1) {
    BodyDesc desc;
    desc.shape = Shape::sphere(0.5f);
    desc.mass = mass;
    desc.position = position;
    return desc;
}

// Takes half extents, so {20, 0.5, 20} is a slab 40 wide and 1 thick. A mass of 0 makes a body
// that stays put, which is how floors and walls are built here.
BodyDesc boxAt(Vec3 position, Vec3 halfExtents, float mass = 1) {
    BodyDesc desc;
    desc.shape = Shape::box(halfExtents);
    desc.mass = mass;
    desc.position = position;
    return desc;
}

// Ground whose top face is y = 0.
BodyId addGround(PhysicsWorld3D& world) {
    return world.createBody(boxAt({0, -0.5f, 0}, {20, 0.5f, 20}, 0));
}

void run(PhysicsWorld3D& world, float seconds) {
    // Rounded to the nearest step, because the division may land just below a whole number and a
    // plain cast would then lose a step.
    for (int i = 0, n = int(std::lround(seconds / kStep)); i < n; ++i)
        world.step(kStep);
}

// A contact is listed once for each of its two bodies, so filtering by self gives that body's
// view, with the partner in the other fields.
std::vector<ContactEvent> eventsOf(const PhysicsWorld3D& world, BodyId self) {
    std::vector<ContactEvent> found;
    for (const ContactEvent& event : world.contacts())
        if (event.self == self)
            found.push_back(event);
    return found;
}

} // namespace

TEST(PhysicsWorld3D, DroppedBodyLandsOnTheGroundAndRests) {
    struct Case {
        const char* name;
        Shape shape;
        float restingHeight;
    };
    // The resting height is half the shape's height, as positions are centres. The capsule's 1.0
    // includes its caps, giving 0.5; if the caps came on top of it, the centre would rest at 0.7.
    const Case cases[] = {
        {"sphere", Shape::sphere(0.5f), 0.5f},
        {"thin coin box", Shape::box({0.3f, 0.02f, 0.3f}), 0.02f},
        {"upright capsule, height end to end", Shape::capsule(0.2f, 1.0f), 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld3D world;
        addGround(world);
        BodyDesc desc = sphereAt({0, 3, 0});
        desc.shape = c.shape;
        const BodyId body = world.createBody(desc);
        run(world, 3);
        EXPECT_NEAR(world.pose(body).position.y, c.restingHeight, 0.02f);
        EXPECT_NEAR(glm::length(world.linearVelocity(body)), 0.0f, 0.01f);
    }
}

TEST(PhysicsWorld3D, KinematicBodyIgnoresGravityUntilMadeDynamic) {
    PhysicsWorld3D world;
    BodyDesc desc = boxAt({0, 5, 0}, Vec3{0.5f}, 3);
    desc.kinematic = true;
    const BodyId body = world.createBody(desc);
    run(world, 1);
    EXPECT_EQ(world.pose(body).position.y, 5.0f);
    // The mass is kept while the body is kinematic, so it is there when the body is let go.
    EXPECT_EQ(world.mass(body), 3.0f);

    ASSERT_TRUE(world.setKinematic(body, false));
    EXPECT_FALSE(world.isKinematic(body));
    run(world, 0.5f);
    // Free fall for t = 0.5 s: half of 9.81 times 0.25 is about 1.23, so the box is near 3.77. The
    // tolerance allows for stepping in discrete slices.
    EXPECT_NEAR(world.pose(body).position.y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);

    // Picked up again (a coin flying to the fighter): stops where it is.
    ASSERT_TRUE(world.setKinematic(body, true));
    const float heldAt = world.pose(body).position.y;
    run(world, 0.5f);
    EXPECT_EQ(world.pose(body).position.y, heldAt);
    EXPECT_EQ(world.linearVelocity(body), Vec3(0));
}

// Gravity and impacts need a mass to work on, so the change is refused with false and the body
// remains kinematic.
TEST(PhysicsWorld3D, MasslessBodyCannotGoDynamic) {
    PhysicsWorld3D world;
    BodyDesc desc = boxAt({0, 5, 0}, Vec3{0.5f}, 0);
    desc.kinematic = true;
    const BodyId body = world.createBody(desc);
    EXPECT_FALSE(world.setKinematic(body, false));
    EXPECT_TRUE(world.isKinematic(body));
}

TEST(PhysicsWorld3D, KinematicBodyTakesNoVelocityButReportsItsMoves) {
    PhysicsWorld3D world;
    BodyDesc desc = boxAt({0, 0, 0}, Vec3{0.5f});
    desc.kinematic = true;
    const BodyId body = world.createBody(desc);
    // Must have no effect: were it kept, the body would run ahead of the poses set below. The
    // velocity reported afterwards comes from the last move, 0.1 in one step.
    world.setLinearVelocity(body, {0, 0, 50});
    for (int frame = 1; frame <= 10; ++frame) {
        world.setPose(body, {{0, 0, 0.1f * float(frame)}, Quat{1, 0, 0, 0}});
        world.step(kStep);
    }
    EXPECT_NEAR(world.pose(body).position.z, 1.0f, 1e-5f);
    EXPECT_NEAR(world.linearVelocity(body).z, 0.1f / kStep, 0.01f);

    // Going loose starts at rest, whatever the last move was.
    world.setUseGravity(body, false);
    ASSERT_TRUE(world.setKinematic(body, false));
    run(world, 0.5f);
    EXPECT_NEAR(world.pose(body).position.z, 1.0f, 1e-5f);
}

TEST(PhysicsWorld3D, VelocitySetOnDeathMovesTheBody) {
    PhysicsWorld3D world;
    BodyDesc desc = boxAt({0, 0, 0}, Vec3{0.3f}, 2);
    desc.kinematic = true;
    desc.useGravity = false;
    const BodyId body = world.createBody(desc);
    // The velocities follow the release because a kinematic body would drop them. Set and added
    // together they are {1, 0, 3}, which after a second without gravity is also the distance
    // travelled.
    ASSERT_TRUE(world.setKinematic(body, false));
    world.setLinearVelocity(body, {1, 0, 2});
    world.addVelocity(body, {0, 0, 1});
    run(world, 1);
    EXPECT_NEAR(world.pose(body).position.x, 1.0f, 1e-3f);
    EXPECT_NEAR(world.pose(body).position.z, 3.0f, 1e-3f);

    world.setUseGravity(body, true);
    run(world, 0.5f);
    // Half a second of gravity gives about -4.9, so turning it on during the run took effect.
    EXPECT_LT(world.linearVelocity(body).y, -4.0f);
}

TEST(PhysicsWorld3D, ContactBeginsOnceWithTheOtherBodysMassAndVelocity) {
    PhysicsWorld3D world;
    const BodyId ground = addGround(world);
    const BodyId ball = world.createBody(sphereAt({0, 2.5f, 0}, 2));
    std::vector<ContactEvent> groundEvents, ballEvents;
    // Long enough for the ball to land and then lie on the ground for many steps. Lasting contact
    // must add no further events, hence exactly one on each side.
    for (int i = 0; i < 180; ++i) {
        world.step(kStep);
        for (const ContactEvent& e : eventsOf(world, ground))
            groundEvents.push_back(e);
        for (const ContactEvent& e : eventsOf(world, ball))
            ballEvents.push_back(e);
    }
    ASSERT_EQ(groundEvents.size(), 1u);
    ASSERT_EQ(ballEvents.size(), 1u);

    // The ball's centre starts at 2.5 and touches down at 0.5, a fall of 2, which gives about 6.3.
    // The event must hold this speed from before the impact, not the near zero that follows it.
    const float impactSpeed = std::sqrt(2 * 9.81f * 2.0f);
    const ContactEvent& onGround = groundEvents[0];
    EXPECT_EQ(onGround.other, ball);
    EXPECT_EQ(onGround.otherMass, 2.0f);
    EXPECT_NEAR(onGround.otherVelocity.y, -impactSpeed, 0.3f);
    EXPECT_NEAR(onGround.relativeSpeed, impactSpeed, 0.3f);
    EXPECT_NEAR(onGround.point.y, 0.0f, 0.1f);
    EXPECT_FALSE(onGround.trigger);

    const ContactEvent& onBall = ballEvents[0];
    EXPECT_EQ(onBall.other, ground);
    // An immovable partner shows up with mass 0 and no velocity, so code that computes an impact
    // from these fields must allow for a zero mass.
    EXPECT_EQ(onBall.otherMass, 0.0f);
    EXPECT_EQ(onBall.otherVelocity, Vec3(0));
}

// The ground keeps its default restitution, so the coin's own value has to be enough for a bounce.
// Each new touch after leaving the ground is a fresh contact; the coin that does not bounce lands
// once and stays.
TEST(PhysicsWorld3D, BouncyBodyBouncesOnPlainGroundAndReportsEachLanding) {
    struct Case {
        float restitution;
        bool bounces;
    };
    for (const Case& c : {Case{0.0f, false}, Case{0.7f, true}}) {
        SCOPED_TRACE("restitution " + std::to_string(c.restitution));
        PhysicsWorld3D world;
        const BodyId ground = addGround(world);
        BodyDesc desc = sphereAt({0, 2, 0});
        desc.restitution = c.restitution;
        const BodyId coin = world.createBody(desc);
        int landings = 0;
        for (int i = 0; i < 240; ++i) {
            world.step(kStep);
            for (const ContactEvent& e : eventsOf(world, coin))
                landings += e.other == ground;
        }
        if (c.bounces)
            EXPECT_GE(landings, 2);
        else
            EXPECT_EQ(landings, 1);
    }
}

TEST(PhysicsWorld3D, TriggersReportMoversThatPassThrough) {
    struct Case {
        const char* name;
        bool moverKinematic;
        bool targetIsTrigger;
        bool reported;
    };
    // A kinematic mover is reported by triggers but not by a fixed solid, which cannot stop it
    // either. A dynamic mover is reported by both.
    const Case cases[] = {
        {"body knocked through a trigger", false, true, true},
        {"fighter moved by code through a trigger", true, true, true},
        {"fighter moved by code through a solid wall", true, false, false},
        {"body knocked into a solid wall", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld3D world;
        BodyDesc obstacle = boxAt({0, 0, 3}, Vec3{0.5f}, 0);
        obstacle.isTrigger = c.targetIsTrigger;
        const BodyId target = world.createBody(obstacle);
        BodyDesc moverDesc = boxAt({0, 0, 0}, Vec3{0.25f}, 2);
        moverDesc.kinematic = c.moverKinematic;
        moverDesc.useGravity = false;
        const BodyId mover = world.createBody(moverDesc);
        // Drives the dynamic movers. For the kinematic ones it is ignored, and the poses set in
        // the loop advance 20 * kStep a frame, so both kinds arrive at speed 20.
        world.setLinearVelocity(mover, {0, 0, 20});

        std::vector<ContactEvent> seen;
        for (int frame = 1; frame <= 30; ++frame) {
            if (c.moverKinematic)
                world.setPose(mover, {{0, 0, 20 * kStep * float(frame)}, Quat{1, 0, 0, 0}});
            world.step(kStep);
            for (const ContactEvent& e : eventsOf(world, target))
                seen.push_back(e);
        }
        if (!c.reported) {
            EXPECT_TRUE(seen.empty());
            continue;
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].other, mover);
        EXPECT_EQ(seen[0].otherMass, 2.0f);
        EXPECT_NEAR(seen[0].otherVelocity.z, 20.0f, 0.01f);
        EXPECT_EQ(seen[0].trigger, c.targetIsTrigger);
        // The obstacle reaches from z = 2.5 to 3.5 and the mover is 0.25 deep to each side. Past 4
        // it has gone clean through; stopped by the solid it stays near 2.25, below 3.
        if (c.targetIsTrigger)
            EXPECT_GT(world.pose(mover).position.z, 4.0f);
        else
            EXPECT_LT(world.pose(mover).position.z, 3.0f);
    }
}

TEST(PhysicsWorld3D, LayersThatDoNotCollideNeverMeet) {
    PhysicsWorld3D world;
    // Only the pair 1 and 2 is switched off. The second sphere, on layer 3, meets the same floor
    // and comes to rest at 0.5, so the floor is not simply missing.
    world.setLayersCollide(1, 2, false);
    BodyDesc floorDesc = boxAt({0, -0.5f, 0}, {5, 0.5f, 5}, 0);
    floorDesc.layer = 2;
    world.createBody(floorDesc);
    BodyDesc ghost = sphereAt({0, 1, 0});
    ghost.layer = 1;
    const BodyId body = world.createBody(ghost);
    BodyDesc solid = sphereAt({3, 1, 0});
    solid.layer = 3;
    const BodyId other = world.createBody(solid);
    run(world, 1);
    EXPECT_LT(world.pose(body).position.y, -1.0f);
    EXPECT_NEAR(world.pose(other).position.y, 0.5f, 0.02f);
}

namespace {

// Torso and limb one unit apart, kinematic as an enemy stands, then loose with a knock on the
// torso; returns how far the limb's distance to the torso strayed from the rest distance.
float strayOfLooseBody(bool joined) {
    PhysicsWorld3D world;
    addGround(world);
    BodyDesc torsoDesc = boxAt({0, 3, 0}, {0.3f, 0.4f, 0.2f}, 3);
    torsoDesc.kinematic = true;
    BodyDesc limbDesc = boxAt({0, 2, 0}, {0.15f, 0.4f, 0.15f}, 1);
    limbDesc.kinematic = true;
    const BodyId torso = world.createBody(torsoDesc);
    const BodyId limb = world.createBody(limbDesc);
    if (joined) {
        // The anchor lies halfway between the centres at y 3 and 2, which are exactly 1 apart, the
        // distance measured against below.
        EXPECT_NE(world.addJoint(torso, limb, {0, 2.5f, 0}), kNoJoint);
    }

    world.setKinematic(torso, false);
    world.setKinematic(limb, false);
    // Only the torso is knocked, and only after both are loose, so it is left to the joint to drag
    // the limb along.
    world.setLinearVelocity(torso, {0, 4, 6});
    float stray = 0;
    for (int i = 0; i < 180; ++i) {
        world.step(kStep);
        const float distance = glm::distance(world.pose(torso).position, world.pose(limb).position);
        // Keeps the worst deviation of the whole run, stretched or squeezed, since a joint that
        // gives way and then recovers would look fine at the end.
        stray = std::max(stray, std::abs(distance - 1.0f));
    }
    return stray;
}

} // namespace

// The run without a joint is the control: it shows that this knock does tear the two apart when
// nothing holds them.
TEST(PhysicsWorld3D, JointKeepsALooseBodyTogetherWhileItFalls) {
    EXPECT_LT(strayOfLooseBody(true), 0.1f);
    EXPECT_GT(strayOfLooseBody(false), 0.5f);
}

TEST(PhysicsWorld3D, RemovingABodyRemovesItsJoints) {
    PhysicsWorld3D world;
    const BodyId a = world.createBody(boxAt({0, 3, 0}, Vec3{0.3f}));
    const BodyId b = world.createBody(boxAt({0, 2, 0}, Vec3{0.3f}));
    const JointId joint = world.addJoint(a, b, {0, 2.5f, 0});
    ASSERT_TRUE(world.hasJoint(joint));
    world.removeBody(b);
    EXPECT_FALSE(world.hasJoint(joint));
    run(world, 0.5f);
    // From 3, half a second of falling leads to about 1.8. The survivor must go on moving freely,
    // not hang on a joint to a body that no longer exists.
    EXPECT_LT(world.pose(a).position.y, 2.0f);
    // A joint to a removed body is turned down with kNoJoint and does not throw.
    EXPECT_EQ(world.addJoint(a, b, {0, 0, 0}), kNoJoint);
}

// Ids held after a removal must be harmless. Writes through one change nothing, reads give neutral
// answers (mass 0, no user, position zero), and none of it may touch the body that was created
// afterwards.
TEST(PhysicsWorld3D, RemovedBodyIdIsIgnoredEvenAfterItsSlotIsReused) {
    PhysicsWorld3D world;
    BodyDesc desc = sphereAt({0, 0, 0});
    // The address just serves as a recognisable value that is not null; the world is only asked to
    // hand it back.
    desc.user = &desc;
    const BodyId removed = world.createBody(desc);
    world.removeBody(removed);
    desc.useGravity = false;
    const BodyId fresh = world.createBody(desc);
    ASSERT_NE(fresh, removed);

    world.setPose(removed, {{9, 9, 9}, Quat{1, 0, 0, 0}});
    world.setLinearVelocity(removed, {0, 5, 0});
    world.setKinematic(removed, true);
    world.removeBody(removed);
    EXPECT_FALSE(world.hasBody(removed));
    EXPECT_EQ(world.mass(removed), 0.0f);
    EXPECT_EQ(world.user(removed), nullptr);
    EXPECT_EQ(world.pose(removed).position, Vec3(0));

    ASSERT_TRUE(world.hasBody(fresh));
    EXPECT_EQ(world.pose(fresh).position, Vec3(0));
    EXPECT_EQ(world.linearVelocity(fresh), Vec3(0));
    EXPECT_FALSE(world.isKinematic(fresh));
    EXPECT_EQ(world.user(fresh), &desc);
}

namespace {

// A loose two-part body, a few bouncing coins and a kinematic mover, driven with a varying
// (slow-motion) delta; returns every pose and contact in order.
std::vector<float> recordScene() {
    PhysicsWorld3D world;
    addGround(world);
    const BodyId torso = world.createBody(boxAt({0, 3, 0}, {0.3f, 0.4f, 0.2f}, 3));
    const BodyId limb = world.createBody(boxAt({0.1f, 2, 0}, {0.15f, 0.4f, 0.15f}, 1));
    world.addJoint(torso, limb, {0, 2.5f, 0});
    world.setLinearVelocity(torso, {1, 2, 5});
    std::vector<BodyId> bodies{torso, limb};
    for (int i = 0; i < 5; ++i) {
        // Neighbouring coins start about 0.37 apart with a radius of 0.5, so they overlap and push
        // at once. That gives many simultaneous contacts, whose order has to be the same on each
        // run.
        BodyDesc coin = sphereAt({0.3f * float(i), 1.0f + 0.2f * float(i), 0.1f * float(i)}, 0.2f);
        coin.restitution = 0.6f;
        bodies.push_back(world.createBody(coin));
        world.setLinearVelocity(bodies.back(), {float(i) - 1.5f, 2.5f, 2});
    }
    BodyDesc fighterDesc = boxAt({0, 0.5f, -2}, {0.3f, 0.5f, 0.3f}, 1);
    fighterDesc.kinematic = true;
    const BodyId fighter = world.createBody(fighterDesc);
    bodies.push_back(fighter);

    std::vector<float> trace;
    for (int frame = 0; frame < 400; ++frame) {
        world.setPose(fighter, {{0, 0.5f, -2 + 0.02f * float(frame)}, Quat{1, 0, 0, 0}});
        // On every seventh frame just a tenth of a step is passed, so calls and simulation steps
        // drift out of line and the carried remainder becomes part of what is compared.
        world.step(kStep * (frame % 7 == 0 ? 0.1f : 1.0f));
        for (BodyId id : bodies) {
            const Pose pose = world.pose(id);
            trace.insert(trace.end(), {pose.position.x, pose.position.y, pose.position.z, pose.rotation.w,
                                       pose.rotation.x, pose.rotation.y, pose.rotation.z});
        }
        for (const ContactEvent& e : world.contacts())
            trace.insert(trace.end(), {float(e.self), float(e.other), e.relativeSpeed, e.point.x, e.point.y});
    }
    return trace;
}

// Returns the height of a sphere dropped from 0 with nothing below it, so the result is negative
// and depends on the number of steps simulated.
float fallenAfter(float delta, int frames) {
    PhysicsWorld3D world;
    const BodyId body = world.createBody(sphereAt({0, 0, 0}));
    for (int i = 0; i < frames; ++i)
        world.step(delta);
    return world.pose(body).position.y;
}

} // namespace

TEST(PhysicsWorld3D, SameInputsGiveTheSameWorld) {
    const std::vector<float> first = recordScene();
    const std::vector<float> second = recordScene();
    // The length depends on the number of contacts, so it is compared first. The values are then
    // compared exactly, with no tolerance.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second);
}

// Small deltas are saved up until a whole fixed step is due. At scale 0.1, 300 frames of a tenth
// make 30 steps, and half as many frames make 15. The results are compared exactly, so rounding in
// the saved-up sum must not cost or add a step.
TEST(PhysicsWorld3D, ScaledDeltaSimulatesScaledTime) {
    const float normal = fallenAfter(kStep, 30);
    for (float scale : {0.5f, 0.2f, 0.1f, 1 / 7.0f, 0.01f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        const int frames = int(std::lround(30 / scale));
        EXPECT_EQ(fallenAfter(kStep * scale, frames), normal);
        EXPECT_EQ(fallenAfter(kStep * scale, frames / 2), fallenAfter(kStep, 15));
    }
}

// The cap limits the work of one call: a full second passed at once moves the body no further than
// kMaxStepsPerCall single steps do.
TEST(PhysicsWorld3D, LongStallRunsAtMostEightSteps) {
    EXPECT_EQ(fallenAfter(1.0f, 1), fallenAfter(kStep, PhysicsWorld3D::kMaxStepsPerCall));
}

TEST(PhysicsWorld3D, InterpolatedPoseBlendsTheLastTwoSteps) {
    PhysicsWorld3D world;
    const BodyId body = world.createBody(sphereAt({0, 0, 0}));
    world.setLinearVelocity(body, {6, 0, 0});
    world.step(kStep);
    const float before = world.pose(body).position.x;
    // With nothing left from the first call, 1.5 steps simulate one and leave half a step over.
    // The drawn position is then midway: at speed 6 the two steps end at 6 and 12 times kStep, and
    // the blend is 9 times kStep.
    world.step(1.5f * kStep);
    const float after = world.pose(body).position.x;
    EXPECT_NEAR(world.interpolatedPose(body).position.x, (before + after) / 2, 1e-4f);

    BodyDesc held = sphereAt({0, 0, 0});
    held.kinematic = true;
    const BodyId kinematic = world.createBody(held);
    world.setPose(kinematic, {{1, 2, 3}, Quat{1, 0, 0, 0}});
    // A kinematic body is drawn exactly where it was put, even before another step has run.
    EXPECT_EQ(world.interpolatedPose(kinematic).position, Vec3(1, 2, 3));

    // Let go mid-step: drawn where it was let go, not blended from where it was a step ago.
    world.step(kStep);
    world.setPose(kinematic, {{4, 5, 6}, Quat{1, 0, 0, 0}});
    world.setUseGravity(kinematic, false);
    ASSERT_TRUE(world.setKinematic(kinematic, false));
    // Half a step is still left over here, so a blend with the earlier pose would give (2.5, 3.5,
    // 4.5). Releasing the body has to discard that older pose.
    EXPECT_EQ(world.interpolatedPose(kinematic).position, Vec3(4, 5, 6));
}

TEST(PhysicsWorld3D, BadInputIsRefusedWithAClearMessage) {
    struct Case {
        const char* name;
        BodyDesc desc;
        const char* message;
    };
    BodyDesc negativeMass = sphereAt({0, 0, 0}, -1);
    BodyDesc flatBox = boxAt({0, 0, 0}, {1, 0, 1});
    BodyDesc shortCapsule;
    // The height counts the caps, and two caps of radius 0.5 already need 1.0, so 0.5 describes no
    // capsule.
    shortCapsule.shape = Shape::capsule(0.5f, 0.5f);
    BodyDesc farLayer = sphereAt({0, 0, 0});
    farLayer.layer = 32;
    const Case cases[] = {
        {"negative mass", negativeMass, "mass"},
        {"flat box", flatBox, "half extents"},
        {"capsule shorter than its caps", shortCapsule, "capsule"},
        {"layer past 31", farLayer, "layer"},
    };
    PhysicsWorld3D world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            world.createBody(c.desc);
            // Reached only if createBody() did not throw, which would otherwise let a missing
            // check pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }

    const BodyId body = world.createBody(sphereAt({0, 0, 0}));
    world.step(kStep);
    const Pose before = world.pose(body);
    EXPECT_THROW(world.step(-kStep), std::invalid_argument);
    // NaN compares false with everything, so a test for negative values alone would let it through
    // to the poses.
    EXPECT_THROW(world.step(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    // A refused step must leave the world untouched.
    EXPECT_EQ(world.pose(body).position, before.position);
    EXPECT_THROW(world.addJoint(body, body, {0, 0, 0}), std::invalid_argument);
}

namespace {

struct Limb {
    Shape shape;
    float mass;
    Vec3 pivot;  // where it hangs from the limb it is joined to
    Vec3 center; // of its shape, from the pivot
    // Index of an earlier entry in the limb table, or -1 for the pelvis, which hangs from nothing.
    int joinedTo;
};

// An enemy's loose body as the game builds it: a box pelvis and torso, a ball head, thin capsule
// arms and legs, joined at the hips, shoulders, knees and elbows and not colliding with each other.
// It stands at z on a floor `length` long reaching 60 m past it, is scaled (its skeleton, not its
// shapes) and knocked over; returns its bodies.
std::vector<BodyId> knockedFigure(PhysicsWorld3D& world, float length, float z, float scale, Vec3 knock) {
    constexpr uint32_t limbLayer = 1;
    world.setLayersCollide(limbLayer, limbLayer, false);
    // The box runs from z + 60 - length to z + 60. For length 140 at z = 0 that is -80 to 60; for
    // 1700 at 1500 it is -140 to 1560, so the figure lies far from the box's centre.
    world.createBody(boxAt({0, -0.5f, z + 60 - length / 2}, {45, 0.5f, length / 2}, 0));
    // Parents come before the limbs that name them, because the loop below joins each limb to a
    // body it has already made.
    const Limb limbs[] = {
        {Shape::box({0.17f, 0.1f, 0.11f}), 3, {0, 0.95f, 0}, {0, 0, 0}, -1},
        {Shape::box({0.19f, 0.22f, 0.12f}), 1.5f, {0, 1.07f, 0}, {0, 0.22f, 0}, 0},
        {Shape::sphere(0.13f), 0.5f, {0, 1.52f, 0}, {0, 0.13f, 0}, 1},
        {Shape::capsule(0.06f, 0.3f), 0.3f, {-0.24f, 1.47f, 0}, {0, -0.15f, 0}, 1},
        {Shape::capsule(0.055f, 0.34f), 0.2f, {-0.24f, 1.17f, 0}, {0, -0.17f, 0}, 3},
        {Shape::capsule(0.06f, 0.3f), 0.3f, {0.24f, 1.47f, 0}, {0, -0.15f, 0}, 1},
        {Shape::capsule(0.055f, 0.34f), 0.2f, {0.24f, 1.17f, 0}, {0, -0.17f, 0}, 5},
        {Shape::capsule(0.08f, 0.42f), 0.6f, {-0.1f, 0.9f, 0}, {0, -0.21f, 0}, 0},
        {Shape::capsule(0.07f, 0.44f), 0.4f, {-0.1f, 0.47f, 0}, {0, -0.22f, 0}, 7},
        {Shape::capsule(0.08f, 0.42f), 0.6f, {0.1f, 0.9f, 0}, {0, -0.21f, 0}, 0},
        {Shape::capsule(0.07f, 0.44f), 0.4f, {0.1f, 0.47f, 0}, {0, -0.22f, 0}, 9},
    };
    std::vector<BodyId> bodies;
    for (const Limb& limb : limbs) {
        BodyDesc desc;
        desc.shape = limb.shape;
        desc.mass = limb.mass;
        desc.layer = limbLayer;
        // Scaling the pivot alone moves the limbs apart or together at the same size. At 0.95 a
        // lower leg hangs from 0.4465 and reaches 0.44 down, so it starts less than a centimetre
        // above the floor; at 1.2 the gap is about 0.12.
        desc.position = limb.pivot * scale + limb.center + Vec3(0, 0, z);
        bodies.push_back(world.createBody(desc));
        if (limb.joinedTo >= 0)
            world.addJoint(bodies.back(), bodies[std::size_t(limb.joinedTo)],
                           limb.pivot * scale + Vec3(0, 0, z));
    }
    // The pelvis alone gets the knock; the joints pass it on to the rest of the figure.
    world.setLinearVelocity(bodies.front(), knock);
    return bodies;
}

} // namespace

// A dead enemy lying still must cost nothing: its bodies fall asleep and stay where they lie, on a
// floor of a level's length and on one many times as long, where contacts against a single long
// box kept thin limbs trembling. Before, thin limbs rocking in place kept many awake for good.
TEST(PhysicsWorld3D, AKnockedOverFigureComesToRest) {
    struct Case {
        float length, z;
    };
    for (const Case floor : {Case{140, 0}, Case{1700, 1500}})
        for (const float scale : {0.95f, 1.2f})
            for (const Vec3 knock : {Vec3(0, 3, -6), Vec3(2, 4, -8), Vec3(0, 6, -9)}) {
                std::ostringstream trace;
                trace << "floor " << floor.length << " m, scale " << scale << ", knock " << knock.x << " "
                      << knock.y << " " << knock.z;
                SCOPED_TRACE(trace.str());
                PhysicsWorld3D world;
                const std::vector<BodyId> bodies = knockedFigure(world, floor.length, floor.z, scale, knock);
                run(world, 0.5f);
                // Guards against a figure that never moved, which would pass all the checks for
                // rest further down.
                EXPECT_FALSE(world.isResting(bodies.front())) << "still falling";
                run(world, 10);
                std::vector<Vec3> lying;
                int awake = 0, blended = 0, moved = 0;
                for (const BodyId body : bodies) {
                    awake += !world.isResting(body);
                    // A sleeping body must also be drawn exactly at its pose; a blend with an
                    // older one would leave it shifted or trembling on screen.
                    blended += world.interpolatedPose(body).position != world.pose(body).position;
                    lying.push_back(world.pose(body).position);
                }
                run(world, 1);
                for (std::size_t i = 0; i < bodies.size(); ++i)
                    moved += world.pose(bodies[i]).position != lying[i];
                EXPECT_EQ(awake, 0) << "of " << bodies.size() << " bodies";
                EXPECT_EQ(blended, 0);
                EXPECT_EQ(moved, 0);
            }
}

TEST(PhysicsWorld3D, ARestingBodyWakesWhenPushedMovedOrHit) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*disturb)(PhysicsWorld3D&, BodyId);
    };
    // Each disturbance outlasts the half second before the check. Thrown up at 3, the box needs
    // about 0.6 s to come down; lifted to 2, it is still falling. The new sphere starts 0.2 above
    // the box's top and lands on it after about 0.2 s.
    const Case cases[] = {
        {"velocity",
         [](PhysicsWorld3D& w, BodyId b) {
             w.setLinearVelocity(b, {0, 3, 0});
         }},
        {"teleport",
         [](PhysicsWorld3D& w, BodyId b) {
             w.setPose(b, {{0, 2, 0}, Quat{1, 0, 0, 0}});
         }},
        {"gravity off", [](PhysicsWorld3D& w, BodyId b) { w.setUseGravity(b, false); }},
        {"hit",
         [](PhysicsWorld3D& w, BodyId) {
             w.createBody(sphereAt({0.2f, 1.7f, 0}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld3D world;
        addGround(world);
        const BodyId body = world.createBody(boxAt({0, 0.5f, 0}, Vec3{0.5f}));
        run(world, 3);
        // The body must really be asleep first, or being awake afterwards would prove nothing.
        ASSERT_TRUE(world.isResting(body));
        c.disturb(world, body);
        run(world, 0.5f);
        EXPECT_FALSE(world.isResting(body));
    }
}

TEST(PhysicsWorld3D, ABodyAcrossTwoPiecesOfALongFloorTouchesItOnce) {
    PhysicsWorld3D world;
    // Laid as four pieces of 150 m, with seams at z = -150, 0 and 150.
    const BodyId floor = world.createBody(boxAt({0, -0.5f, 0}, {10, 0.5f, 300}, 0));
    // The plank covers z from -2 to 2, right across the middle seam, and drops 0.5 onto it.
    const BodyId plank = world.createBody(boxAt({0, 0.6f, 0}, {0.5f, 0.1f, 2}));
    int landings = 0;
    for (int i = 0; i < 120; ++i) {
        world.step(kStep);
        // Counts all events on the plank's side, so one report per floor piece would make 2.
        landings += int(eventsOf(world, plank).size());
    }
    EXPECT_EQ(landings, 1);
    EXPECT_NEAR(world.pose(plank).position.y, 0.1f, 0.02f);
    // A seam that acted as an edge could push the plank along the floor; it has to stay where it
    // came down.
    EXPECT_NEAR(world.pose(plank).position.z, 0, 0.01f);
    EXPECT_TRUE(world.hasBody(floor));
}
