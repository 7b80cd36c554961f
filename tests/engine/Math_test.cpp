/*
 * Checks the engine's rounding, rotation and vector helpers, and its random generator. The
 * mathematical tests compare with values that can be worked out by hand. The random tests check
 * first the bounds of each kind of draw, then the exact sequence for a fixed seed, and last that
 * setting the seed starts it over.
 */
#include "engine/Math.hpp"
#include "engine/Random.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace engine;

namespace {

TEST(Math, RoundsHalfToEven) {
    struct Row {
        double in;
        int out;
    };
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2. The values just beside 2.5 show
    // that only exact halves are treated this way.
    for (Row r : {Row{0.5, 0}, Row{1.5, 2}, Row{2.5, 2}, Row{-0.5, 0}, Row{-1.5, -2}, Row{10.5, 10},
                  Row{36.5, 36}, Row{2.4999, 2}, Row{2.5001, 3}, Row{-2.6, -3}})
        EXPECT_EQ(roundHalfEven(r.in), r.out) << r.in;
}

TEST(Math, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3(0, 90, 0), Vec3(10, 200, 30), Vec3(0, 0, 270), Vec3(45, 45, 45)}) {
        Vec3 back = toEulerDegrees(fromEulerDegrees(e));
        Quat a = fromEulerDegrees(e), b = fromEulerDegrees(back);
        // Different angle triples can describe one rotation, so the quaternions are compared
        // instead. q and -q are the same rotation, hence the absolute value; a dot product of 1
        // means equal.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Math, LookRotationFacesTheDirectionWithXToTheRight) {
    Quat q = lookRotation(Vec3(1, 0, 0));
    Vec3 forward = q * Vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1, 1e-5f);
    // Looking along +Z is the unturned pose, so the right side stays +X.
    Vec3 right = lookRotation(Vec3(0, 0, 1)) * Vec3(1, 0, 0);
    EXPECT_NEAR(right.x, 1, 1e-5f);
}

TEST(Math, SlerpOfVectorsBlendsDirectionAndLength) {
    Vec3 mid = slerpVectors(Vec3(2, 0, 0), Vec3(0, 4, 0), 0.5f);
    // Halfway between lengths 2 and 4 is 3, and halfway between the axes makes x and y equal.
    EXPECT_NEAR(glm::length(mid), 3, 1e-4f);
    EXPECT_NEAR(mid.x, mid.y * 1, 1e-4f);
    EXPECT_EQ(moveTowards(Vec3(0), Vec3(10, 0, 0), 3), Vec3(3, 0, 0));
    // The target is only 1 away and the step is 3, so the result stops at the target.
    EXPECT_EQ(moveTowards(Vec3(0), Vec3(1, 0, 0), 3), Vec3(1, 0, 0));
}

TEST(Random, WholeNumbersExcludeTheUpperBound) {
    Random r(7);
    std::set<int> seen;
    // With three possible values, 2000 draws make a missing one practically impossible.
    for (int i = 0; i < 2000; ++i)
        seen.insert(r.range(3, 6));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    // An empty range gives its lower bound.
    EXPECT_EQ(r.range(4, 4), 4);
}

TEST(Random, RealsStayInRangeAndValueStaysBelowOne) {
    Random r(7);
    for (int i = 0; i < 10000; ++i) {
        float f = r.range(-0.3f, 0.3f);
        EXPECT_GE(f, -0.3f);
        EXPECT_LE(f, 0.3f);
        float v = r.value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
        EXPECT_LE(glm::length(r.insideUnitSphere()), 1.0f);
    }
}

// Replays and recorded scripts depend on these exact draws: a change of generator, seeding or
// mapping to ranges shows up here first. The values were taken from the generator as shipped.
TEST(Random, SeedOneDrawsTheRecordedSequenceOnEveryStandardLibrary) {
    Random raw(1);
    for (std::uint32_t expected :
         {1695105466u, 1423115009u, 634581793u, 1068227753u, 716759206u, 4186505319u})
        EXPECT_EQ(raw.nextU32(), expected);

    struct WholeRange {
        int from, to;
        std::vector<int> draws;
    };
    for (const WholeRange& w :
         {WholeRange{0, 10, {6, 9, 3, 3, 6, 9, 5, 0}}, WholeRange{1, 4, {2, 3, 2, 3, 2, 1, 1, 1}},
          WholeRange{-3, 4, {2, -2, 3, 2, -1, 0}}}) {
        // Each row starts from the seed again, so its draws come from the same raw numbers as
        // above. They fit the remainder by the width of the range: 1695105466 leaves 6 for 0..10,
        // and 1 for 1..4, which gives 1 + 1 = 2.
        Random r(1);
        for (int expected : w.draws)
            EXPECT_EQ(r.range(w.from, w.to), expected) << w.from << ".." << w.to;
    }

    // Reals within a few units in the last place: a compiler may fuse the scaling into one step.
    Random real(1);
    for (float expected :
         {-0.0631965101f, -0.101193115f, -0.211349949f, -0.150770321f, -0.199869916f, 0.284848094f})
        EXPECT_FLOAT_EQ(real.range(-0.3f, 0.3f), expected);
    Random rate(1);
    for (float expected : {2.09200859f, 1.99701715f, 1.72162509f, 1.87307417f, 1.7503252f, 2.96212006f})
        EXPECT_FLOAT_EQ(rate.range(1.5f, 3.0f), expected);
    Random value(1);
    // These fit the raw draw divided by 2^32: 1695105466 gives 0.39467. The ranges above scale
    // that value, as in 1.5 + 1.5 * 0.39467 = 2.0920.
    for (float expected : {0.394672453f, 0.331344783f, 0.14775008f, 0.248716116f, 0.166883469f, 0.974746704f})
        EXPECT_EQ(value.value(), expected);
    Random sphere(1);
    for (Vec3 expected :
         {Vec3(-0.704499841f, -0.337310374f, -0.210655034f), Vec3(0.331074238f, 0.262324452f, 0.759126067f),
          Vec3(0.409572601f, -0.186842024f, 0.252477527f)}) {
        const Vec3 p = sphere.insideUnitSphere();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(p[axis], expected[axis]);
    }
}

TEST(Random, ReseedingRestartsTheSequence) {
    Random d(12345);
    std::uint32_t first = d.nextU32();
    // A further draw moves the generator on, so the match below can only come from the new seed.
    d.nextU32();
    d.setSeed(12345);
    EXPECT_EQ(d.nextU32(), first);
}

} // namespace
