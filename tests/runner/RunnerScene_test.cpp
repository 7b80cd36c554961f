/*
 * Plays the game's real runner scene from start to finish and checks what a win, a loss and a
 * reload leave behind. Setup installs the content, loads the scene and waits for the track; the
 * tests then step until a condition holds and stand in for the player by adding block chains. The
 * fighter survives a reload while the scene around it is built again, so waiting for a new track
 * and reading the current instances afterwards matter throughout.
 */
#include "content/Scenes.hpp"
#include "flow/LevelController.hpp"
#include "flow/VrelRunnerInterface.hpp"
#include "flow/WeaponProgressBar.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelEnemy.hpp"
#include "runner/VrelLevelGenerator.hpp"
#include "runner/VrelWaypoint.hpp"
#include "tests/support/EngineFixture.hpp"

#include <algorithm>

namespace runner_test {
namespace {

using Vrelmont::VrelCharacter;
using Vrelmont::VrelEnemy;
using Vrelmont::VrelLevelGenerator;

// The real scene "Runner", with the tutorial already done so chains can be fed freely.
class RunnerScene : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        // Static, so it must be reset before the scene loads or the fighter would start with the
        // last test's health.
        VrelCharacter::health = 0;
        rt().prefs().setInt("FinishedOnboarding", 1);
        // Anything in the returned list ends the setup here, before a scene is loaded from content
        // that did not install fully.
        ASSERT_TRUE(content::installGame(rt()).empty());
        rt().loadSceneNow(content::runnerScene);
        ASSERT_TRUE(stepUntil([] { return trackBuilt(); }, 600));
    }

    // The generator may be missing, or present before it has any sections, so both are checked.
    // Its instance is looked up on each call because a reload can change it.
    static bool trackBuilt() {
        auto* g = VrelLevelGenerator::Instance.get();
        return g && !g->levelSections.empty();
    }
    // Dereferences the current instance without a check, so it is for use once setup has finished.
    static VrelCharacter& fighter() { return *VrelCharacter::Instance; }
    static LevelController& level() { return *LevelController::_instance; }

    bool played(const std::string& entry) const {
        // The cast is needed because rt() is not const; the log is only read.
        const auto& all = const_cast<RunnerScene*>(this)->rt().animations().played();
        return std::find(all.begin(), all.end(), entry) != all.end();
    }

    // The old track would satisfy trackBuilt() at once, so the load count has to rise above the
    // one taken before the reload as well.
    bool reloaded(long loadsBefore) { return rt().sceneLoads() > loadsBefore && trackBuilt(); }
};

TEST_F(RunnerScene, ALevelPlayedWithChainsIsWonAndTheNextOneLoads) {
    engine::Object* kept = &fighter().object();
    fighter().StartMoving();
    long loads = rt().sceneLoads();
    int enemiesFought = 0;
    // Remembers the last opponent so that an enemy counts once and not on every frame it is faced.
    engine::Ref<VrelEnemy> lastFought;
    // The condition runs between steps and also plays the game: it feeds a chain when power runs
    // out. The limit of 60 * 60 frames is one minute of play.
    ASSERT_TRUE(stepUntil(
        [&] {
            VrelCharacter& f = fighter();
            if (f.currentEnemy && f.currentEnemy != lastFought) {
                lastFought = f.currentEnemy;
                ++enemiesFought;
            }
            // A Fist chain of four whenever the fighter faces an enemy with no power stored.
            if (f.currentEnemy && f.stats["Attack"] == 0 && !level().isGameOver)
                f.AddStat(BlockKind::Fist, 4, 1);
            return level().isGameOver;
        },
        60 * 60));
    EXPECT_GE(enemiesFought, 1);
    EXPECT_GT(VrelCharacter::health, 0);
    EXPECT_TRUE(played("Fighter: Win1"));
    EXPECT_EQ(rt().prefs().getInt("ATTEMPTS", 0), 1);
    EXPECT_NEAR(rt().time().timeScale, 1, 0.5) << "the last enemy's slow motion eases back";

    ASSERT_TRUE(stepUntil([&] { return reloaded(loads); }, 60 * 5));
    EXPECT_GE(rt().prefs().getInt("coins", 0), 2)
        << "the coins the last enemy dropped are counted before the next level loads";
    EXPECT_EQ(rt().prefs().getInt("LEVEL", 0), 2);
    EXPECT_EQ(level().levelID, 2);
    // One more step before counting, so that a second fighter brought in by the scene has time to
    // go.
    step();
    std::vector<VrelCharacter*> fighters;
    rt().findAll(fighters);
    ASSERT_EQ(fighters.size(), 1u) << "the copy the reload brought removed itself";
    EXPECT_EQ(&fighter().object(), kept);
    EXPECT_EQ(VrelCharacter::health, fighter().healthMax);
    EXPECT_FALSE(fighter().isMoving);
    EXPECT_EQ(fighter().transform().position(),
              VrelLevelGenerator::Instance->GetCurrentWaypoint()->transform().position());
}

TEST_F(RunnerScene, ALevelLostToItsEnemyIsRetriedWithTheNextAttemptNumber) {
    VrelCharacter& f = fighter();
    // Both the stat and the static health are lowered. No chains are added either, so the fighter
    // has no power to strike with and the enemy wins.
    f.StatValue("Health") = 3;
    VrelCharacter::health = 3;
    f.StartMoving();
    long loads = rt().sceneLoads();
    ASSERT_TRUE(stepUntil([&] { return level().isGameOver; }, 60 * 60));
    EXPECT_EQ(VrelCharacter::health, 0);
    EXPECT_TRUE(f.currentEnemy);
    EXPECT_FALSE(played("Fighter: PlayerLose"));
    // The losing animation comes after the level is marked over, not together with it, but within
    // half a second.
    stepSeconds(0.5f);
    EXPECT_TRUE(played("Fighter: PlayerLose"));
    EXPECT_EQ(rt().prefs().getInt("ATTEMPTS", 0), 2);

    // Filled on purpose, so that the zero found after the reload shows it was emptied.
    if (auto* bar = WeaponProgressBar::Instance.get())
        bar->value = 0.5f;
    ASSERT_TRUE(stepUntil([&] { return reloaded(loads); }, 60 * 5));
    EXPECT_EQ(rt().prefs().getInt("LEVEL", 0), 1);
    EXPECT_EQ(level().attempts, 2);
    EXPECT_EQ(VrelCharacter::health, f.healthMax) << "the new track heals the fighter";
    ASSERT_TRUE(WeaponProgressBar::Instance);
    EXPECT_EQ(WeaponProgressBar::Instance->value, 0) << "a respawn after a loss empties the weapon bar";
}

TEST_F(RunnerScene, TheFighterCarriesItsStatsCoinsAndWeaponAcrossAReload) {
    // The reference stays valid across the reload because the same fighter object is kept, which
    // the address check below confirms.
    VrelCharacter& f = fighter();
    f.AddStat(BlockKind::Kick, 6, 1);
    f.AddCoins(7);
    f.SetWeapon(true);
    f.weaponHits = 5;
    engine::Color skin = f.playerMaterial->color("_Color");
    long loads = rt().sceneLoads();
    // Restarts without a loss, so what a respawn after a defeat would reset, such as the weapon,
    // should be carried over.
    level().RestartLevel();
    ASSERT_TRUE(stepUntil([&] { return reloaded(loads); }, 60 * 5));
    step();
    std::vector<VrelCharacter*> fighters;
    rt().findAll(fighters);
    ASSERT_EQ(fighters.size(), 1u);
    EXPECT_EQ(fighters[0], &f);
    EXPECT_EQ(f.stats["Attack"], 5);
    EXPECT_EQ(f.coins, 7);
    EXPECT_EQ(rt().prefs().getInt("coins", 0), 7);
    EXPECT_TRUE(f.hasWeapon);
    EXPECT_EQ(f.weaponHits, 5);
    EXPECT_TRUE(f.weaponObject->activeSelf());
    EXPECT_EQ(f.lastType, BlockKind::Kick);
    EXPECT_EQ(f.playerMaterial->color("_Color"), skin);
    EXPECT_EQ(Vrelmont::VrelRunnerInterface::Instance->powerText->text, "POWER: 5")
        << "the new HUD shows the power carried over";
}

TEST_F(RunnerScene, TheFinishingBlowEmptiesThePowerLabelToo) {
    VrelCharacter& f = fighter();
    f.StartMoving();
    ASSERT_TRUE(stepUntil([&] { return static_cast<bool>(f.currentEnemy); }, 60 * 10));
    // Far more blows than the rookie takes: power is left over when it falls.
    f.AddStat(BlockKind::Fist, 12, 1);
    // Stops on the first step with no current enemy, so the stat and the label are checked right
    // after the fall. Both must read 0, since the leftover power is dropped and not kept for the
    // next enemy.
    ASSERT_TRUE(stepUntil([&] { return !f.currentEnemy; }, 60 * 20));
    EXPECT_EQ(f.stats["Attack"], 0);
    EXPECT_EQ(Vrelmont::VrelRunnerInterface::Instance->powerText->text, "POWER: 0");
}

} // namespace
} // namespace runner_test
