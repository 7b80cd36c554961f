/*
 * Builds each track template in a running engine and checks that it can be played: every waypoint
 * is in place, there is at least one enemy, and exactly one is marked as the last. The game is
 * installed, the runner scene loaded and one step taken before the generator instance is used.
 * Each track is then instantiated, stepped, inspected and destroyed before the next is built.
 */
#include "content/Assembly.hpp"
#include "content/Scenes.hpp"
#include "engine/Camera.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelEnemy.hpp"
#include "runner/VrelLevelGenerator.hpp"
#include "runner/VrelSection.hpp"
#include "runner/VrelWaypoint.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

using Vrelmont::VrelEnemy;
using Vrelmont::VrelLevelGenerator;

class RunnerAssembly : public testing_support::EngineFixture {};

TEST_F(RunnerAssembly, EverySectionTemplateBuildsAGuardedTrackWithOneLastEnemy) {
    ASSERT_TRUE(content::installGame(rt()).empty());
    rt().loadSceneNow(content::runnerScene);
    step();
    VrelLevelGenerator& generator = *VrelLevelGenerator::Instance;
    ASSERT_EQ(generator.allSections.size(), 20u);
    engine::Camera* main = engine::Camera::main(rt());
    ASSERT_TRUE(main);
    EXPECT_FALSE(main->orthographic);
    EXPECT_FLOAT_EQ(main->viewport.y, 0.5f);
    EXPECT_TRUE(main->sees(content::RunnerLayer));

    for (const auto& [id, section] : generator.allSections) {
        SCOPED_TRACE("track " + std::to_string(id));
        EXPECT_TRUE(generator.SectionFaults(id).empty());
        // Clears old lines so that an error found below belongs to this track.
        rt().log().clearRecent();
        engine::Object& built = *rt().instantiate(section);
        step(); // waypoints create their spawned enemies when they start
        for (const auto& line : rt().log().recent())
            EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
        auto* track = built.get<VrelSection>();
        ASSERT_TRUE(track);
        int enemies = 0, last = 0;
        for (engine::Object* point : track->waypointsHolder->children()) {
            auto* waypoint = point->get<VrelWaypoint>();
            ASSERT_TRUE(waypoint);
            // A waypoint may have no enemy, in which case the pointer is null and it is not
            // counted.
            if (VrelEnemy* enemy = waypoint->enemy.get()) {
                ++enemies;
                // The flag adds 1 when set, so `last` counts the enemies marked as last.
                last += enemy->lastEnemy;
                EXPECT_TRUE(enemy->thisRigidbody || enemy->bodyToHide);
                EXPECT_FALSE(enemy->attacks.empty());
            }
        }
        EXPECT_GE(enemies, 1);
        EXPECT_EQ(last, 1);
        rt().destroy(built);
        step();
    }
}

} // namespace
