/*
 * Follows a run along the track, from the choice of a section template to the win past the last
 * waypoint. CreateLevel builds the section whose id matches the level controller's levelID and
 * respawns the fighter on its first waypoint; StartMoving then sets the fighter going, and
 * stepping moves it from waypoint to waypoint until a guard, a jump or the end. The tests read the
 * waypoint index, the position and the played animations along the way. The last two look at a
 * guard spawned by its waypoint and at the board canvas finding its camera.
 */
#include "tests/runner/RunnerFixture.hpp"

#include "engine/Camera.hpp"
#include "engine/Ui.hpp"
#include "runner/SetCameraReference.hpp"
#include "runner/VrelLevelGenerator.hpp"
#include "runner/VrelSection.hpp"
#include "runner/VrelWaypoint.hpp"

namespace runner_test {
namespace {

using Vrelmont::VrelCharacter;
using Vrelmont::VrelEnemy;
using Vrelmont::VrelLevelGenerator;

class Track : public RunnerFixture {
protected:
    VrelLevelGenerator& makeGenerator(std::vector<engine::Template> sections, VrelCharacter& fighter) {
        engine::Object& root = build([&](engine::Runtime& rt) -> engine::Object& {
            engine::Object& o = rt.create("LevelGenerator");
            auto& g = o.add<VrelLevelGenerator>();
            // Ids start at 1, so id 3 picks the template at index 2. The list is the function's
            // own copy, so moving from it leaves the caller's untouched.
            for (std::size_t i = 0; i < sections.size(); ++i)
                g.allSections.emplace(static_cast<int>(i) + 1, std::move(sections[i]));
            g.character = &fighter;
            return o;
        });
        return *root.get<VrelLevelGenerator>();
    }
};

TEST_F(Track, TheLevelFileIdChoosesTheTemplateAndTheFighterStandsOnItsFirstWaypoint) {
    // The saved id has to be there before the level controller is made, which takes it over as
    // levelID.
    rt().prefs().setInt("LEVELID", 3);
    LevelController& level = makeLevelController();
    VrelCharacter& fighter = makeFighter();
    std::vector<engine::Template> sections;
    // Each template puts its first waypoint at an x equal to its index, so the fighter's position
    // later tells which template was built. The 30 degree turn on that waypoint does the same for
    // the facing.
    for (int i = 0; i < 4; ++i)
        sections.push_back(sectionTemplate({{float(i), 0, 5}, {0, 0, 10}},
                                           [](engine::Runtime&, engine::Object& w, int index) {
                                               if (index == 0)
                                                   w.transform.setLocalEulerAngles({0, 30, 0});
                                           }));
    VrelLevelGenerator& g = makeGenerator(sections, fighter);
    ASSERT_EQ(level.levelID, 3);
    // Set to true so that the check for false shows CreateLevel stopping the fighter.
    fighter.isMoving = true;
    takePlayed();
    g.CreateLevel();
    ASSERT_EQ(g.levelSections.size(), 1u);
    EXPECT_EQ(g.levelSections[0]->transform().position(), engine::Vec3(0));
    EXPECT_EQ(fighter.transform().position(), engine::Vec3(2, 0, 5))
        << "template 3 has its first waypoint at x 2";
    EXPECT_NEAR(fighter.transform().localEulerAngles().y, 30, 1e-3);
    EXPECT_EQ(VrelCharacter::health, fighter.healthMax);
    EXPECT_FALSE(fighter.isMoving);
    EXPECT_EQ(countPlayed(takePlayed(), "Fighter: Spawn"), 1);
    EXPECT_EQ(rt().time().targetFrameRate, 60);
}

TEST_F(Track, AnIdBeyondTheTemplatesBuildsNoTrack) {
    rt().prefs().setInt("LEVELID", 5);
    makeLevelController();
    VrelCharacter& fighter = makeFighter();
    VrelLevelGenerator& g = makeGenerator({sectionTemplate({{0, 0, 0}})}, fighter);
    // The one template has id 1, so id 5 finds nothing, and the error must leave no half-built
    // section behind.
    EXPECT_THROW(g.CreateLevel(), engine::SetupError);
    EXPECT_TRUE(g.levelSections.empty());
}

TEST_F(Track, TheRunLandsOnLeavingTheFirstWaypointAndWinsPastTheLast) {
    LevelController& level = makeLevelController();
    VrelCharacter& fighter = makeFighter();
    VrelLevelGenerator& g =
        makeGenerator({sectionTemplate({{0, 0, 0}, {0, 0, 3}, {1, 0, 6}, {0, 0, 9}})}, fighter);
    g.CreateLevel();
    step();
    takePlayed();
    fighter.StartMoving();
    EXPECT_TRUE(fighter.isMoving);
    EXPECT_EQ(fighter.targetPosition, engine::Vec3(0, 0, 0)) << "the waypoint it stands on, not the next";
    // An index is noted only when it differs from the one before. Index 0 does not appear because
    // the fighter already stands on that waypoint and moves on to 1 within the first step.
    std::vector<int> indices;
    // Ten seconds of steps are the upper limit, so a win that does not come ends in failed checks
    // and not in an endless loop.
    for (int i = 0; i < 600 && !level.isGameOver; ++i) {
        step();
        int index = g.GetCurrentWaypointIndex();
        if (indices.empty() || indices.back() != index)
            indices.push_back(index);
    }
    std::vector<std::string> played = takePlayed();
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(countPlayed(played, "Fighter: RunLand"), 1);
    EXPECT_EQ(countPlayed(played, "Fighter: Win1"), 1);
    EXPECT_TRUE(level.isGameOver);
    EXPECT_FALSE(fighter.isMoving);
    EXPECT_EQ(fighter.transform().position(), engine::Vec3(0, 0, 9));
    EXPECT_EQ(g.GetCurrentWaypointIndex(), 3) << "the current waypoint stays the last one";
}

TEST_F(Track, ASingleWaypointWinsOnTheFirstAdvance) {
    LevelController& level = makeLevelController();
    VrelCharacter& fighter = makeFighter();
    VrelLevelGenerator& g = makeGenerator({sectionTemplate({{0, 0, 0}})}, fighter);
    g.CreateLevel();
    fighter.StartMoving();
    step(2);
    EXPECT_TRUE(level.isGameOver);
    // An unsaved number would be read as 0, so the 1 shows that a win writes the attempt number
    // too.
    EXPECT_EQ(rt().prefs().getInt("ATTEMPTS", 0), 1);
}

TEST_F(Track, TheLastWaypointOfASectionJumpsToTheNext) {
    makeAudio();
    VrelCharacter& fighter = makeFighter();
    // There are no templates here and CreateLevel is not called, since it would build a single
    // section. The two sections are put in by hand, and so is the fighter's starting place.
    VrelLevelGenerator& g = makeGenerator({}, fighter);
    engine::Object& first = *rt().instantiate(sectionTemplate({{0, 0, 0}, {0, 0, 2}}));
    engine::Object& second = *rt().instantiate(sectionTemplate({{0, 0, 8}, {0, 0, 10}}));
    g.levelSections = {first.get<VrelSection>(), second.get<VrelSection>()};
    fighter.transform().setPosition({0, 0, 0});
    step();
    rt().audio().clearPlayed();
    fighter.StartMoving();
    // By now the fighter has covered the 2 units of the first section but not the 6 units of the
    // gap, so it is caught in mid-jump. The later wait of 1.5 s is enough for it to land and move
    // on.
    stepSeconds(0.6f);
    EXPECT_EQ(g.sectionIndex, 1);
    EXPECT_TRUE(fighter.thisAnimator->getBool("IsJumping"));
    ASSERT_FALSE(rt().audio().played().empty());
    EXPECT_EQ(rt().audio().played().back().clip, "jump1");
    EXPECT_EQ(fighter.targetPosition, engine::Vec3(0, 0, 8)) << "toward waypoint 0 of the next section";
    stepSeconds(1.5f);
    EXPECT_FALSE(fighter.thisAnimator->getBool("IsJumping")) << "leaving its waypoint 0 is the landing";
}

TEST_F(Track, AGuardedWaypointStopsTheFighterWhoStrikesOnlyWithPower) {
    for (int power : {0, 3}) {
        SCOPED_TRACE(power);
        restart();
        VrelCharacter::health = 0;
        makeLevelController();
        VrelCharacter& fighter = makeFighter();
        VrelLevelGenerator& g = makeGenerator({sectionTemplate({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}})}, fighter);
        g.CreateLevel();
        // The guard stands 2 units beyond the waypoint it belongs to. Its health of 100 lets it
        // outlast the three blows, so the fighter stays at the waypoint.
        VrelEnemy& guard = makeEnemy({0, 0, 6}, {{"Punch", 1}}, [](VrelEnemy& e) {
            e.firstAttackChance = 0;
            e.attackRateMin = e.attackRateMax = 100;
            e.health = 100;
        });
        // The waypoints exist only after CreateLevel, so the guard is tied to the middle one here,
        // before the run begins.
        g.levelSections[0]->waypointsHolder->child(1)->get<VrelWaypoint>()->enemy = &guard;
        fighter.stats["Attack"] = power;
        // On arrival the fighter strikes with the remembered kind and multiplier of its last
        // chain. No chain is collected here, so both are filled in by hand.
        fighter.lastType = BlockKind::Fist;
        fighter.lastMultiplier = 1;
        fighter.StartMoving();
        takePlayed();
        stepSeconds(3);
        EXPECT_FALSE(fighter.isMoving);
        EXPECT_EQ(fighter.currentEnemy.get(), &guard);
        EXPECT_TRUE(guard.inCombat);
        EXPECT_TRUE(guard.thisAnimator->getBool("InCombat"));
        EXPECT_EQ(fighter.transform().position(), engine::Vec3(0, 0, 4));
        // A power of 3 pays for three hits within the time given. Without power the fighter still
        // stops and the guard is in combat, but no blow falls.
        EXPECT_EQ(guard.hitsRecieved, power >= 1 ? 3 : 0);
    }
}

TEST_F(Track, ASpawnedGuardStandsTwoUnitsAheadFacingBack) {
    makeFighter();
    engine::Template guard{"Guard", [](engine::Runtime& rt, engine::Object* parent) -> engine::Object& {
                               engine::Object& o = rt.create("Guard", parent);
                               auto& e = o.add<VrelEnemy>();
                               e.thisAnimator = &o.add<engine::Animator>();
                               return o;
                           }};
    engine::Object& section = *rt().instantiate(
        sectionTemplate({{0, 0, 0}, {3, 0, 5}}, [&](engine::Runtime&, engine::Object& w, int i) {
            if (i == 1) {
                w.get<VrelWaypoint>()->spawnEnemy = guard;
                w.transform.setLocalEulerAngles({0, 90, 0}); // the waypoint's own facing does not matter
            }
        }));
    VrelWaypoint& w = *section.get<VrelSection>()->waypointsHolder->child(1)->get<VrelWaypoint>();
    // Building the section does not yet spawn the guard; that happens in the step that follows.
    EXPECT_FALSE(w.enemy);
    step();
    ASSERT_TRUE(w.enemy);
    engine::Transform& t = w.enemy->transform();
    // Ahead is measured along the world's z axis, so a waypoint at (3, 0, 5) gives (3, 0, 7). The
    // guard looks toward negative z although the waypoint itself is turned to face along x.
    EXPECT_NEAR(glm::distance(t.position(), engine::Vec3(3, 0, 7)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(t.forward(), engine::Vec3(0, 0, -1)), 0, 1e-4f);
}

TEST_F(Track, TheCameraReferenceRetriesEverySecondUntilABoardCameraExists) {
    engine::Object& kept = build([](engine::Runtime& rt) -> engine::Object& {
        engine::Object& o = rt.create("BoardCanvas");
        auto& reference = o.add<SetCameraReference>();
        reference.canvas = &o.add<engine::Canvas>();
        return o;
    });
    SetCameraReference& reference = *kept.get<SetCameraReference>();
    reference.invoke("SetReference", 1);
    // The tries at 1 s and 2 s find no camera, and the next one is pending for 3 s. The camera is
    // made in between, so the further 1.1 s take in that try, after which no more are due.
    stepSeconds(2.5f);
    EXPECT_FALSE(kept.get<engine::Canvas>()->camera);
    EXPECT_TRUE(reference.isInvoking("SetReference"));
    engine::Object& cam = build([](engine::Runtime& rt) -> engine::Object& {
        engine::Object& o = rt.create("GridCamera");
        o.tag = "GridCamera";
        o.add<engine::Camera>();
        return o;
    });
    stepSeconds(1.1f);
    EXPECT_EQ(kept.get<engine::Canvas>()->camera.get(), cam.get<engine::Camera>());
    EXPECT_FALSE(reference.isInvoking("SetReference"));
}

} // namespace
} // namespace runner_test
