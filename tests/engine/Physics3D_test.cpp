/*
 * Tests how Rigidbody and collider components tie objects to the 3D physics world. A dynamic body
 * writes its motion to its object, a kinematic one follows its object, and a move made by code
 * wins over both. The fixture builds a ground and balls from templates, lets time pass with step()
 * or stepSeconds(), and reads the results from transforms or from the Contacts component, which
 * records what its object was told.
 */
#include "engine/Physics3D.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::EngineFixture;

namespace {

class Contacts : public Component {
public:
    // Copies of the reports, so they can be read once the frames that produced them are over.
    std::vector<Collision> hits;
    int triggers = 0;

protected:
    void onCollisionEnter(const Collision& c) override { hits.push_back(c); }
    void onTriggerEnter(const TriggerContact&) override { ++triggers; }
};

class Physics3DTest : public EngineFixture {
protected:
    // Built as templates, so the bodies are made once every field is set, as in a scene.
    Object& ground() {
        return *rt().instantiate({"ground", [](Runtime& r, Object*) -> Object& {
                                      Object& g = r.create("ground");
                                      // Half a unit down with a thickness of 1 puts the top face
                                      // at y = 0, so a ball of radius 0.25 rests at y = 0.25.
                                      g.transform.localPosition = Vec3(0, -0.5f, 0);
                                      g.add<BoxCollider>().size = Vec3(20, 1, 20);
                                      g.add<Contacts>();
                                      return g;
                                  }});
    }
    Object& ball(Vec3 at, bool kinematic) {
        // Captures by value, so the builder owns its copies of the position and the flag whenever
        // it is run.
        return *rt().instantiate({"ball", [=](Runtime& r, Object*) -> Object& {
                                      Object& b = r.create("ball");
                                      b.transform.localPosition = at;
                                      b.add<SphereCollider>().radius = 0.25f;
                                      auto& body = b.add<Rigidbody>();
                                      body.mass = 2;
                                      body.isKinematic = kinematic;
                                      return b;
                                  }});
    }
};

TEST_F(Physics3DTest, DynamicBodyMovesItsObjectAndReportsTheContactOnce) {
    Contacts& seen = *ground().get<Contacts>();
    Object& b = ball(Vec3(0, 3, 0), false);
    stepSeconds(2);
    EXPECT_NEAR(b.transform.position().y, 0.25f, 0.05f);
    ASSERT_EQ(seen.hits.size(), 1u);
    EXPECT_FLOAT_EQ(seen.hits[0].otherMass, 2);
    EXPECT_EQ(seen.hits[0].other.get(), &b);
    // The report carries the speed of arrival, not that of the stopped ball. A fall of 2.75 ends
    // at about sqrt(2 * 9.81 * 2.75) = 7.3 downwards, so -1 leaves ample room.
    EXPECT_LT(seen.hits[0].otherVelocity.y, -1);
}

TEST_F(Physics3DTest, KinematicBodyFollowsItsObjectUntilReleasedThenFallsWithItsVelocity) {
    ground();
    Object& b = ball(Vec3(0, 3, 0), true);
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(b.transform.position().y, 3);
    b.transform.setPosition(Vec3(1, 3, 0));
    step();
    auto& body = *b.get<Rigidbody>();
    // Release comes before the velocity, since a kinematic body takes none. At 5 units a second,
    // 0.3 s carries the ball about 1.5 along z, past the limit of 1.
    body.setKinematic(false);
    body.setVelocity(Vec3(0, 0, 5));
    stepSeconds(0.3f);
    EXPECT_GT(b.transform.position().z, 1);
    EXPECT_LT(b.transform.position().y, 3);
}

TEST_F(Physics3DTest, SlowMotionSlowsBodies) {
    Object& fast = ball(Vec3(0, 10, 0), false);
    stepSeconds(0.5f);
    float fellNormal = 10 - fast.transform.position().y;
    restart();
    Object& slow = ball(Vec3(0, 10, 0), false);
    rt().setTimeScale(0.1f);
    stepSeconds(0.5f);
    // Distance fallen grows with the square of time, so a tenth of the time gives roughly a
    // hundredth of the fall. The limit of a tenth is loose enough for whole simulation steps.
    EXPECT_LT(10 - slow.transform.position().y, fellNormal * 0.1f);
}

// The gate spans y from -2 to 2 and the ball's lowest point starts at 2.75, so it enters from
// outside. Ending below -2 shows that it came out on the other side unhindered.
TEST_F(Physics3DTest, TriggerReportsWithoutPushing) {
    Object& gate = *rt().instantiate({"gate", [](Runtime& r, Object*) -> Object& {
                                          Object& g = r.create("gate");
                                          auto& box = g.add<BoxCollider>();
                                          box.isTrigger = true;
                                          box.size = Vec3(4, 4, 4);
                                          g.add<Contacts>();
                                          return g;
                                      }});
    Contacts& seen = *gate.get<Contacts>();
    Object& b = ball(Vec3(0, 3, 0), false);
    stepSeconds(1.5f);
    EXPECT_EQ(seen.triggers, 1);
    EXPECT_LT(b.transform.position().y, -2);
}

TEST_F(Physics3DTest, MovingADynamicBodysObjectByCodeTeleportsTheBody) {
    Object& b = ball(Vec3(0, 3, 0), false);
    step();
    b.transform.setPosition(Vec3(5, 10, 0));
    step();
    EXPECT_NEAR(b.transform.position().x, 5, 1e-3f);
    // One frame of falling costs far less than 0.5, so the body must have taken the new height
    // too, not just the x.
    EXPECT_GT(b.transform.position().y, 9.5f);
}

// Resting bodies are not written back every frame, yet code that moves their object, or its
// parent, still carries the body along and wakes it.
TEST_F(Physics3DTest, ABodyAtRestLeavesItsObjectAloneUntilCodeMovesIt) {
    ground();
    Object& holder = rt().create("holder");
    Object& b = ball(Vec3(0, 1, 0), false);
    b.setParent(&holder);
    stepSeconds(4);
    ASSERT_TRUE(rt().physics3d().world().isResting(b.get<Rigidbody>()->body()));
    // The version changes when the world transform does, so an equal number a second later means
    // that nothing was written to it.
    const std::uint64_t lying = b.transform.world().version;
    stepSeconds(1);
    EXPECT_EQ(b.transform.world().version, lying);

    b.transform.setPosition(Vec3(2, 3, 0));
    step();
    EXPECT_NEAR(b.transform.position().x, 2, 1e-3f);
    stepSeconds(1);
    // Being back at 0.25 after a lift to 3 proves that the move woke the body; one left asleep
    // would hang in the air.
    EXPECT_NEAR(b.transform.position().y, 0.25f, 0.05f);

    holder.transform.localPosition = Vec3(0, 0, 5);
    step();
    EXPECT_NEAR(b.transform.position().z, 5, 1e-3f);
    EXPECT_NEAR(b.transform.position().x, 2, 1e-3f);
}

TEST_F(Physics3DTest, AColliderDestroyedUnderItsBodyHandsItToTheNextCollider) {
    ground();
    Object& b = *rt().instantiate({"shaped", [](Runtime& r, Object*) -> Object& {
                                       Object& o = r.create("shaped");
                                       o.transform.localPosition = Vec3(0, 2, 0);
                                       auto& sphere = o.add<SphereCollider>();
                                       sphere.radius = 0.25f;
                                       sphere.center = Vec3(0, 0.5f, 0);
                                       o.add<BoxCollider>().center = Vec3(0, 0.25f, 0);
                                       o.add<Rigidbody>();
                                       return o;
                                   }});
    // The ball shape rests with its centre at 0.25. Measured from the box's centre, also 0.25 up,
    // the object ends at y = 0; the sphere's own offset of 0.5 would have put it at -0.25.
    rt().destroy(*b.get<SphereCollider>());
    stepSeconds(2);
    // The body keeps its ball shape, now placed from the box's centre.
    EXPECT_NEAR(b.transform.position().y, 0, 0.05f);
}

TEST_F(Physics3DTest, DisabledBodyLeavesTheWorld) {
    Object& b = ball(Vec3(0, 3, 0), false);
    b.setActive(false);
    stepSeconds(0.5f);
    // Half a second of free fall would have taken about 1.2 off this height.
    EXPECT_FLOAT_EQ(b.transform.position().y, 3);
}

} // namespace
