/*
 * Checks that cached world transforms never show stale values after a write, a change of parent or
 * the loss of one. The fixture builds a chain of three objects, root, middle and leaf, and the
 * tests write somewhere along it and then read the leaf. They cover positions, rotations, inverse
 * matrices, the version number that marks a change, and reads that share a pass.
 */
#include "engine/Transform.hpp"

#include "tests/support/EngineFixture.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace {

using testing_support::EngineFixture;

// World matrices are cached; each of these writes must still show in the next read of a child.
class TransformCacheTest : public EngineFixture {
protected:
    // The two offsets add up, so the leaf starts at {1, 1, 0} in the world.
    TransformCacheTest()
        : root(rt().create("Root")), middle(rt().create("Middle", &root)),
          leaf(rt().create("Leaf", &middle)) {
        middle.transform.localPosition = {1, 0, 0};
        leaf.transform.localPosition = {0, 1, 0};
    }

    engine::Vec3 leafWorld() const { return leaf.transform.position(); }

    // Declared parent first because members are initialised in this order, and each object is
    // created under the one before it.
    engine::Object& root;
    engine::Object& middle;
    engine::Object& leaf;
};

void expectNear(engine::Vec3 actual, engine::Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Reads after each write, so a cache filled by one read must be refreshed for the next. Scaling
// the root by 2 doubles {1, 1} to {2, 2} but not the root's own z of 5. Turning the middle by 90
// degrees swings the leaf's offset from {0, 1} to {-1, 0}, which cancels the middle's x of 1. With
// no offset the leaf sits on the middle, at 1 * 2 = 2.
TEST_F(TransformCacheTest, AWriteAnywhereUpTheChainReachesTheChild) {
    expectNear(leafWorld(), {1, 1, 0});
    root.transform.localPosition = {0, 0, 5};
    expectNear(leafWorld(), {1, 1, 5});
    root.transform.localScale = {2, 2, 2};
    expectNear(leafWorld(), {2, 2, 5});
    middle.transform.setLocalEulerAngles({0, 0, 90});
    expectNear(leafWorld(), {0, 0, 5});
    leaf.transform.localPosition = {0, 0, 0};
    expectNear(leafWorld(), {2, 0, 5});
}

TEST_F(TransformCacheTest, ReparentingAndInverseFollow) {
    expectNear(leafWorld(), {1, 1, 0});
    engine::Object& other = rt().create("Other");
    other.transform.localPosition = {10, 0, 0};
    // The local position {0, 1, 0} is kept, so the leaf moves in the world to {10, 1, 0}.
    leaf.setParent(&other);
    expectNear(leafWorld(), {10, 1, 0});
    expectNear(leaf.transform.inverseTransformPoint({10, 1, 0}), {0, 0, 0});
    // Moved after the inverse has been read once, so the inverse has to be refreshed as well.
    other.transform.localPosition = {20, 0, 0};
    expectNear(leaf.transform.inverseTransformPoint({20, 1, 0}), {0, 0, 0});
    const engine::Transform::Matrices m = leaf.transform.matrices();
    expectNear(engine::Vec3(m.toLocal * m.toWorld * glm::vec4(3, 4, 5, 1)), {3, 4, 5});
}

TEST_F(TransformCacheTest, AReplacedParentIsNotMistakenForTheOldOne) {
    expectNear(leafWorld(), {1, 1, 0});
    // A new parent, read once so it has a cached matrix of its own, with different values.
    for (int i = 0; i < 3; ++i) {
        engine::Object& parent = rt().create("Parent" + std::to_string(i));
        parent.transform.localPosition = {static_cast<float>(100 * (i + 1)), 0, 0};
        (void)parent.transform.position();
        leaf.setParent(&parent);
        expectNear(leafWorld(), {static_cast<float>(100 * (i + 1)), 1, 0});
        // Taken off first, so that the leaf is not destroyed along with its parent.
        leaf.setParent(nullptr);
        // Gone before the next parent is created, so a cache that knew its parent by address alone
        // could mistake the new one for it.
        rt().destroy(parent);
        step();
    }
    expectNear(leafWorld(), {0, 1, 0});
}

// Physics leaves an object alone while its world version holds, so the version must move with every
// write up the chain, and only then; the world rotation is cached along with it.
TEST_F(TransformCacheTest, TheWorldVersionMovesWithAnyWriteUpTheChainAndOnlyThen) {
    const std::uint64_t first = leaf.transform.world().version;
    (void)leaf.transform.position();
    (void)leaf.transform.rotation();
    EXPECT_EQ(leaf.transform.world().version, first);
    middle.transform.localPosition = {1, 0, 0}; // the same value again
    EXPECT_EQ(leaf.transform.world().version, first);

    std::uint64_t last = first;
    // Compares with the version seen at the previous check, so each write has to move it again.
    // Only a difference is asked for, not a larger number.
    auto expectMoved = [&](const char* what) {
        const std::uint64_t now = leaf.transform.world().version;
        EXPECT_NE(now, last) << what;
        last = now;
    };
    root.transform.setLocalEulerAngles({0, 90, 0});
    expectMoved("root turned");
    // Multiplied from the root down, and compared exactly below rather than within a tolerance.
    const engine::Quat chain =
        root.transform.localRotation * middle.transform.localRotation * leaf.transform.localRotation;
    EXPECT_EQ(leaf.transform.rotation(), chain);
    middle.transform.localScale = {2, 2, 2};
    expectMoved("middle scaled");
    EXPECT_EQ(leaf.transform.rotation(), chain);
    leaf.transform.setLocalEulerAngles({0, 0, 30});
    expectMoved("leaf turned");
    // Holds because the leaf was not yet turned when chain was taken, so chain stands for the
    // rotation of its parents.
    EXPECT_EQ(leaf.transform.rotation(), chain * leaf.transform.localRotation);
    leaf.setParent(nullptr);
    expectMoved("leaf unparented");
    EXPECT_EQ(leaf.transform.rotation(), leaf.transform.localRotation);
}

TEST_F(TransformCacheTest, EachReadPassSeesTheWritesMadeBeforeIt) {
    engine::Object& sibling = rt().create("Sibling", &middle);
    for (int i = 0; i < 3; ++i) {
        root.transform.localPosition = {0, 0, float(i)};
        // Started after the write, since later reads in a pass may rely on parents that it has
        // already read. The plain read is the reference that the read through the pass must equal,
        // version included.
        const std::uint64_t pass = engine::Transform::startReadPass();
        const engine::Transform::World viaPass = leaf.transform.world(pass);
        (void)sibling.transform.world(pass); // the shared parents, now trusted for this pass
        const engine::Transform::World plain = leaf.transform.world();
        EXPECT_EQ(viaPass.position, plain.position);
        EXPECT_EQ(viaPass.rotation, plain.rotation);
        EXPECT_EQ(viaPass.version, plain.version);
        expectNear(viaPass.position, {1, 1, float(i)});
        // The sibling has no offset of its own, so it sits on the middle at x 1, y 0.
        expectNear(sibling.transform.world(pass).position, {1, 0, float(i)});
    }
}

} // namespace
