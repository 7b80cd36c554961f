/*
 * Drives a ParticleSystem by hand, with one ParticleEffect at a time, and checks the result
 * through forEach and liveParticles. A test places an effect, calls play on it, then passes a
 * one-item list and a time step to update for as many frames as it needs. The system gets its
 * effects from that list, so an empty list stands for an effect whose object is gone. Particles
 * belong to the system and not to the effect, which is why a second system counts from zero and a
 * trail can outlast its source.
 */
#include "app/ParticleSystem.hpp"

#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace app {
namespace {

class ParticleSystemTest : public testing_support::EngineFixture {
protected:
    // The tests rely on these fixed values: bursts are measured from (2, 3, 4), and the camera
    // masks are built from layer 8. The name serves both as the object's name and as the look to
    // play.
    engine::ParticleEffect& effect(const char* name) {
        engine::Object& o = rt().create(name);
        o.transform.localPosition = {2, 3, 4};
        o.layer = 8;
        auto& e = o.add<engine::ParticleEffect>();
        e.effect = name;
        return e;
    }
    // Builds the list anew from the effect's present transform and layer. The item holds a plain
    // pointer to the component, so the effect must still exist when update reads it.
    static std::vector<SceneWalk::ParticleItem> items(engine::ParticleEffect& e) {
        SceneWalk::ParticleItem item{};
        item.world = e.transform().localToWorld();
        item.layer = e.object().layer;
        item.component = &e;
        return {item};
    }
    // The mask ~0u has all layer bits set, so no particle is left out because of its layer.
    // Positions come in the order forEach visits them, so comparing two results compares that
    // order as well.
    static std::vector<glm::vec3> positions(const ParticleSystem& system) {
        std::vector<glm::vec3> out;
        system.forEach(~0u, [&](const ParticleLook&, const glm::vec3& p, float, float, const glm::vec4&) {
            out.push_back(p);
        });
        return out;
    }
};

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    engine::ParticleEffect& boom = effect("explosion");
    boom.play();
    ParticleSystem a(7), b(7), c(8);
    for (int frame = 0; frame < 10; ++frame)
        for (ParticleSystem* s : {&a, &b, &c})
            s->update(items(boom), 1.0f / 60.0f);
    EXPECT_EQ(positions(a), positions(b));
    EXPECT_NE(positions(a), positions(c));
    // Ten frames make a sixth of a second. A count equal to the burst shows that no particle has
    // died yet and that repeated updates of one play do not burst again.
    EXPECT_EQ(a.liveParticles(), static_cast<std::size_t>(particleLook("explosion").burst));
}

TEST_F(ParticleSystemTest, ABurstStartsAtTheEffectAndDiesOut) {
    engine::ParticleEffect& boom = effect("explosion");
    boom.play();
    ParticleSystem system(1);
    // A step of zero still starts the burst but moves nothing, so the exact comparison with the
    // effect's position holds.
    system.update(items(boom), 0);
    for (const glm::vec3& p : positions(system))
        EXPECT_EQ(p, glm::vec3(2, 3, 4));
    // 120 frames are two seconds, enough for the whole burst to fade.
    for (int frame = 0; frame < 120; ++frame)
        system.update(items(boom), 1.0f / 60.0f);
    EXPECT_EQ(system.liveParticles(), 0u);
    // Playing again bursts again.
    step();
    boom.play();
    system.update(items(boom), 0);
    EXPECT_GT(system.liveParticles(), 0u);
}

TEST_F(ParticleSystemTest, WithFlashingReducedABurstThatStartsPlaysItsGentlerLook) {
    engine::ParticleEffect& boom = effect("explosion");
    boom.reducedEffect = "explosionSoft";
    ASSERT_TRUE(isKnownParticleLook("explosionSoft"));
    // If both bursts had the same size, the counts below could not tell which look was played.
    ASSERT_LT(particleLook("explosionSoft").burst, particleLook("explosion").burst);
    ParticleSystem system(1);
    boom.play();
    // The setting changes after play but before the first update, so this shows that the look is
    // fixed by play and not when the particles are made.
    rt().setFlashingReduced(true);
    system.update(items(boom), 0);
    EXPECT_EQ(system.liveParticles(), static_cast<std::size_t>(particleLook("explosion").burst))
        << "a burst already begun keeps its look";

    // A new system holds none of the first burst's particles, so its count is that of the gentler
    // burst alone.
    ParticleSystem gentle(1);
    step();
    boom.play();
    gentle.update(items(boom), 0);
    EXPECT_EQ(gentle.liveParticles(), static_cast<std::size_t>(particleLook("explosionSoft").burst));
    // Keeps the largest distance seen over all twenty frames, so a particle that flies out and
    // then dies still counts.
    float reach = 0;
    for (int frame = 0; frame < 20; ++frame) {
        gentle.update(items(boom), 1.0f / 60.0f);
        for (const glm::vec3& p : positions(gentle))
            reach = std::max(reach, glm::distance(p, glm::vec3(2, 3, 4)));
    }
    EXPECT_LT(reach, 0.6f) << "the flakes stay on their block";

    // Reduced flashing is still on here, but no reducedEffect was set for this one.
    engine::ParticleEffect& dust = effect("dust");
    dust.play();
    EXPECT_EQ(dust.shownEffect(), "dust") << "an effect without a gentler look keeps its own";
}

TEST_F(ParticleSystemTest, ATrailEmitsWhilePlayingAndItsParticlesOutliveTheEffect) {
    engine::ParticleEffect& trail = effect("trail");
    trail.loop = true;
    trail.play();
    ParticleSystem system(1);
    for (int frame = 0; frame < 30; ++frame)
        system.update(items(trail), 1.0f / 60.0f);
    const std::size_t whilePlaying = system.liveParticles();
    EXPECT_GT(whilePlaying, 10u);
    // The effect's object is gone: no more particles are made, those made fade out in their time.
    system.update({}, 1.0f / 60.0f);
    EXPECT_GT(system.liveParticles(), 0u);
    // With the frame above, this gives the trail's last particles just over one second to die.
    for (int frame = 0; frame < 60; ++frame)
        system.update({}, 1.0f / 60.0f);
    EXPECT_EQ(system.liveParticles(), 0u);
}

TEST_F(ParticleSystemTest, StoppedTimeFreezesParticles) {
    engine::ParticleEffect& boom = effect("sparks");
    boom.play();
    ParticleSystem system(3);
    // One real step gets the sparks moving first, so a zero step that still moved them would show.
    system.update(items(boom), 1.0f / 60.0f);
    const auto before = positions(system);
    for (int frame = 0; frame < 10; ++frame)
        system.update(items(boom), 0);
    EXPECT_EQ(positions(system), before);
}

TEST_F(ParticleSystemTest, OnlyCamerasThatSeeTheLayerGetTheParticles) {
    engine::ParticleEffect& boom = effect("explosion");
    boom.play();
    ParticleSystem system(1);
    system.update(items(boom), 0);
    int seen = 0;
    // Bit 8 stands for layer 8, the one effect() sets. The second mask has all the other bits, so
    // a particle showing up there would have ignored its layer.
    system.forEach(1u << 8, [&](auto&&...) { ++seen; });
    EXPECT_GT(seen, 0);
    seen = 0;
    system.forEach(~(1u << 8), [&](auto&&...) { ++seen; });
    EXPECT_EQ(seen, 0);
}

} // namespace
} // namespace app
