/*
 * Times the exchange of blows between fighter and enemy and checks what the blows cost and cause.
 * A timed move is given as name, damage, hit delay and duration: the animation starts, the damage
 * lands after the hit delay, and the next blow starts once the duration is over. The fixture's
 * SetUp adds audio, a level controller and the weapon bar, so a test that restarts for several
 * cases calls SetUp again before it builds its fighter and enemy. Most enemies are made calm,
 * which leaves the timing to the test.
 */
#include "tests/runner/RunnerFixture.hpp"

#include "runner/VrelCoin.hpp"

#include <algorithm>
#include <set>

namespace runner_test {
namespace {

using Vrelmont::VrelCharacter;
using Vrelmont::VrelEnemy;

// An enemy that never attacks on its own unless a test says so.
void calm(VrelEnemy& e) {
    // With no chance of a first attack and both ends of the rate range at one large value, chance
    // cannot bring an attack into the time a test watches.
    e.firstAttackChance = 0;
    e.attackRateMin = e.attackRateMax = 100;
}

class EnemyFight : public RunnerFixture {
protected:
    void SetUp() override {
        makeAudio();
        makeLevelController();
        bar = &makeWeaponBar();
    }
    // Set anew by each SetUp call, so after a restart it has to be read only once SetUp has run
    // again.
    WeaponProgressBar* bar = nullptr;
};

TEST_F(EnemyFight, ABlowWaitsForItsPiecesLandsAtItsHitMomentAndTheNextFollows) {
    VrelCharacter& f = makeFighter({{"Jab", 2, 0.3f, 1.0f}});
    VrelEnemy& e = makeEnemy({0, 0, 2}, {{"Punch", 5}}, calm);
    step();
    e.Setup();
    f.currentEnemy = &e;
    f.collectToAttackDelay = 4;
    f.stats["Attack"] = 2;
    double start = rt().time().time;
    f.AttackEnemy(&e, BlockKind::Fist, 1.5f);
    // The first swing is still waiting for the collected blocks, so nothing of interest is lost by
    // clearing the list here.
    takePlayed();

    // The expected course is a swing at 0.4 s, a landing at 0.7 s, the next swing 1.0 - 0.3 = 0.7
    // s later at 1.4 s and its landing at 1.7 s. The wait for collected blocks comes before the
    // first blow only.
    std::vector<double> swings, landings;
    float lastHealth = e.health;
    for (int i = 0; i < 240; ++i) {
        step();
        for (const auto& entry : takePlayed())
            if (entry == "Fighter: Punch1")
                swings.push_back(rt().time().time - start);
        if (e.health != lastHealth) {
            landings.push_back(rt().time().time - start);
            lastHealth = e.health;
        }
    }
    ASSERT_EQ(swings.size(), 2u);
    ASSERT_EQ(landings.size(), 2u);
    constexpr double frame = 1.0 / 60;
    EXPECT_NEAR(swings[0], 0.4, 2 * frame) << "0.1 s per collected block";
    EXPECT_NEAR(landings[0], 0.7, 2 * frame) << "then the move's hit delay";
    EXPECT_NEAR(landings[1] - landings[0], 1.0, 3 * frame)
        << "the next blow starts duration - hitDelay after";
    // Damage 2 x 1.5 takes 3 per blow, so two blows bring the starting health of 10 down to 4.
    EXPECT_FLOAT_EQ(e.health, 10 - 2 * 3) << "damage x multiplier per blow";
    EXPECT_EQ(f.collectToAttackDelay, 0);
    EXPECT_FLOAT_EQ(bar->value, 0.2f) << "each landed blow charges the bar";
}

TEST_F(EnemyFight, ABlowBeforeTheHitMomentCancelsTheEnemysDamageButNotTheCharge) {
    for (bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted ? "interrupted" : "not interrupted");
        restart();
        SetUp();
        // The static health survives the restart, so it is cleared before Respawn fills it and the
        // first case's loss cannot reach the second.
        VrelCharacter::health = 0;
        VrelCharacter& f = makeFighter({{"Jab", 1, 0.3f, 1.0f}});
        f.Respawn();
        VrelEnemy& e = makeEnemy({0, 0, 2}, {{"Punch", 5, 0.5f, 1.0f}}, calm);
        step();
        e.Setup();
        e.Attack();
        EXPECT_TRUE(e.isAttacking);
        // The enemy's punch is due at 0.5 s. The fighter answers at 0.2 s, and its own hit delay
        // of 0.3 s is over by the check at 0.55 s, which is why the bar then holds both tenths.
        stepSeconds(0.2f);
        if (interrupted) {
            f.stats["Attack"] = 1;
            f.AttackEnemy(&e, BlockKind::Fist, 1);
        }
        stepSeconds(0.35f);
        EXPECT_EQ(VrelCharacter::health, interrupted ? 100 : 95);
        // The flag is down in both cases at 0.55 s, although the punch itself lasts 1.0 s.
        EXPECT_FALSE(e.isAttacking);
        // The attack's own tenth, plus the landed blow's when there was one.
        EXPECT_NEAR(bar->value, interrupted ? 0.2f : 0.1f, 1e-5f);
    }
}

TEST_F(EnemyFight, AFelledEnemyTakesBlowsUntilItsThirdThenDies) {
    VrelCharacter& f = makeFighter({{"Smash", 10, 0.3f, 0.6f}});
    VrelEnemy& e = makeEnemy({0, 0, 2}, {{"Punch", 5}}, [](VrelEnemy& enemy) {
        calm(enemy);
        enemy.health = 4;
    });
    step();
    e.Setup();
    f.currentEnemy = &e;
    f.stats["Attack"] = 5;
    takePlayed();
    // Blows land 0.6 s apart, at about 0.3, 0.9 and 1.5 s. The check after 1.0 s therefore sees
    // two of them, and the one at 2.5 s sees the third, which ends the fight with power still
    // stored.
    f.AttackEnemy(&e, BlockKind::Fist, 1);
    stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(e.health, 0) << "10 damage on 4 health leaves 0, not less";
    EXPECT_FALSE(e.isDead) << "with power left, health plays no part in the first three blows";
    stepSeconds(1.5f);
    EXPECT_TRUE(e.isDead);
    EXPECT_EQ(e.hitsRecieved, 3);
    EXPECT_EQ(countPlayed(takePlayed(), "Enemy: Hurt1"), 3);
    EXPECT_EQ(f.stats["Attack"], 0) << "the finishing blow empties the power";
    EXPECT_FALSE(f.currentEnemy);
    EXPECT_FALSE(e.enabled());
}

TEST_F(EnemyFight, OverlappingBlowSequencesNeverSpendMoreThanTheStoredPower) {
    struct Case {
        const char* what;
        float enemyHealth;
        int landedBlows;
        bool dies;
    };
    // Three stored powers at 2 damage make 6. That fells the second enemy on the very last blow
    // and leaves the first one with 94.
    const Case cases[] = {
        {"both sequences wait on the last blow", 100, 3, false},
        {"the first sequence fells the enemy while the other waits", 6, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        SetUp();
        VrelCharacter& f = makeFighter({{"Jab", 2, 0.3f, 1.0f}});
        VrelEnemy& e = makeEnemy({0, 0, 2}, {{"Punch", 5}}, [&](VrelEnemy& enemy) {
            calm(enemy);
            enemy.health = c.enemyHealth;
        });
        step();
        e.Setup();
        f.currentEnemy = &e;
        f.stats["Attack"] = 3;
        // Two chains' blows in flight at once, as when a chain lands during a fight.
        f.AttackEnemy(&e, BlockKind::Fist, 1);
        f.AttackEnemy(&e, BlockKind::Fist, 1);
        // The lowest value is followed step by step because a finishing blow sets the power to 0,
        // which would hide an earlier dip below it from a check at the end.
        int lowest = f.stats["Attack"];
        for (int i = 0; i < 60 * 5; ++i) {
            step();
            lowest = std::min(lowest, f.stats["Attack"]);
        }
        EXPECT_EQ(lowest, 0) << "the stored power never goes below 0";
        EXPECT_EQ(f.stats["Attack"], 0);
        EXPECT_FLOAT_EQ(c.enemyHealth - e.health, 2.0f * static_cast<float>(c.landedBlows))
            << "one blow of 2 for each stored power";
        EXPECT_EQ(e.isDead, c.dies);
    }
}

TEST_F(EnemyFight, AnEnemyAttackResetsTheCountOfBlowsReceived) {
    VrelCharacter& f = makeFighter({{"Jab", 1, 0.3f, 0.6f}});
    f.Respawn();
    VrelEnemy& e = makeEnemy({0, 0, 2}, {{"Punch", 5, 0.3f, 1}}, calm);
    step();
    e.Setup();
    f.stats["Attack"] = 2;
    f.AttackEnemy(&e, BlockKind::Fist, 1);
    stepSeconds(2);
    EXPECT_EQ(e.hitsRecieved, 2);
    // The count is cleared within the call, before the punch lands. It is the same count that
    // stands at 3 when a felled enemy dies.
    e.Attack();
    EXPECT_EQ(e.hitsRecieved, 0);
}

TEST_F(EnemyFight, CombosFollowEachHitByDuration) {
    std::set<int> followUps;
    for (int round = 0; round < 12; ++round) {
        restart();
        SetUp();
        // A different but constant seed for each round keeps the draws repeatable and gives both
        // combo lengths a chance to turn up.
        rt().random().setSeed(100 + round);
        VrelCharacter::health = 0;
        VrelCharacter& f = makeFighter();
        f.Respawn();
        VrelEnemy& e = makeEnemy({0, 0, 2}, {{"Punch", 1, 0.4f, 1.2f}}, [](VrelEnemy& enemy) {
            // calm has to run first, because it sets firstAttackChance to 0 and the next line
            // raises it to 1.
            calm(enemy);
            enemy.firstAttackChance = 1;
            enemy.comboChance = 1;
            enemy.comboLength = 4;
        });
        step();
        e.Setup();
        std::vector<double> hits;
        int lastHealth = VrelCharacter::health;
        for (int i = 0; i < 600; ++i) {
            step();
            if (VrelCharacter::health != lastHealth) {
                hits.push_back(rt().time().time);
                lastHealth = VrelCharacter::health;
            }
        }
        ASSERT_GE(hits.size(), 3u);
        // The first hit is the attack itself, so three or four hits mean two or three follow-ups.
        followUps.insert(static_cast<int>(hits.size()) - 1);
        // The gap between hits is the move's duration of 1.2 s, not its hit delay, with three
        // frames of tolerance.
        for (std::size_t i = 1; i < hits.size(); ++i)
            EXPECT_NEAR(hits[i] - hits[i - 1], 1.2, 3.0 / 60);
    }
    EXPECT_EQ(followUps, (std::set<int>{2, 3})) << "comboLength 4 gives 2 or 3 follow-ups";
}

TEST_F(EnemyFight, AboutOneEngagementInFiveAttacksAtOnce) {
    VrelEnemy& e = makeEnemy({0, 0, 2});
    step();
    int atOnce = 0;
    constexpr int engagements = 1000;
    for (int i = 0; i < engagements; ++i) {
        // Setup may be repeated on the same enemy and draws again each time: 0 means an attack at
        // once, otherwise the count lies between 1 and 3.
        e.Setup();
        if (e.attackRateCount == 0)
            ++atOnce;
        else
            EXPECT_TRUE(e.attackRateCount >= 1 && e.attackRateCount <= 3);
    }
    // For 1000 draws at a chance of 0.2 the standard deviation is about 0.013, so the tolerance is
    // roughly three of them.
    EXPECT_NEAR(atOnce / static_cast<double>(engagements), 0.2, 0.04);
}

TEST_F(EnemyFight, TheLastHitClipIsNeverHeard) {
    VrelCharacter& f = makeFighter({{"Jab", 1, 0.1f, 0.2f}});
    VrelEnemy& e = makeEnemy({0, 0, 2}, {{"Punch", 5}}, [](VrelEnemy& enemy) {
        calm(enemy);
        enemy.health = 1000;
        enemy.soundHit = {{"hitA"}, {"hitB"}, {"hitC"}};
    });
    step();
    e.Setup();
    // Forty blows at 0.2 s each take about 8 of the 10 s, which gives each clip that can be drawn
    // plenty of chances.
    f.stats["Attack"] = 40;
    rt().audio().clearPlayed();
    f.AttackEnemy(&e, BlockKind::Fist, 1);
    stepSeconds(10);
    std::set<std::string> heard;
    // The shared prefix "hit" separates the enemy's clips from the other sounds of the fight.
    for (const auto& p : rt().audio().played())
        if (p.clip.rfind("hit", 0) == 0)
            heard.insert(p.clip);
    EXPECT_EQ(heard, (std::set<std::string>{"hitA", "hitB"})) << "length - 1, not length; intended";
}

TEST_F(EnemyFight, DeathLoosensTheBodyAndDropsCoinsAboveIt) {
    makeFighter();
    VrelEnemy& e = makeEnemy({0, 0, 5}, {{"Punch", 5}}, calm);
    step();
    e.Die({1, 2, 3});
    EXPECT_TRUE(e.isDead);
    EXPECT_TRUE(e.isRigidBody);
    EXPECT_FALSE(e.thisAnimator->enabled());
    EXPECT_FALSE(e.thisRigidbody->isKinematic);
    EXPECT_EQ(e.thisRigidbody->velocity(), engine::Vec3(1, 2, 3));
    std::vector<VrelCoin*> coins;
    rt().findAll(coins);
    ASSERT_EQ(coins.size(), 1u) << "the first coin comes at once, the rest 0.01 s apart";
    // The coins appear around a point 2 units above the enemy, which stands at (0, 0, 5), and at
    // most 0.3 x 1.8 = 0.54 away from it.
    engine::Vec3 offset = coins[0]->transform().position() - engine::Vec3(0, 2, 5);
    EXPECT_LE(glm::length(offset), 0.3f * 1.8f);
    stepSeconds(0.2f);
    coins.clear();
    rt().findAll(coins);
    EXPECT_GE(coins.size(), 2u);
    EXPECT_LE(coins.size(), 4u);
    // A second call on a dead enemy must not start another shower of coins, so the number has to
    // stay the same after the same wait.
    e.Die({0, 0, 0});
    stepSeconds(0.2f);
    std::vector<VrelCoin*> again;
    rt().findAll(again);
    EXPECT_EQ(again.size(), coins.size()) << "Die acts once";
}

TEST_F(EnemyFight, AHiddenBodyShowsItsEffectAndStaysPut) {
    makeFighter();
    VrelEnemy& e = makeEnemy({0, 0, 5}, {{"Punch", 5}}, [&](VrelEnemy& enemy) {
        calm(enemy);
        // With bodyToHide set, Die hides the body and shows deathEffect instead of loosening it,
        // so the velocity passed below sets nothing flying.
        enemy.bodyToHide = &enemy.thisRigidbody->object();
        engine::Object& puff = enemy.runtime().create("Puff", &enemy.object());
        // The effect starts inactive, so finding it active later shows that Die switched it on.
        puff.setActive(false);
        enemy.deathEffect = &puff;
    });
    step();
    e.Die({0, 5, 5});
    EXPECT_FALSE(e.bodyToHide->activeSelf());
    EXPECT_TRUE(e.deathEffect->activeSelf());
    EXPECT_FALSE(e.isRigidBody);
}

} // namespace
} // namespace runner_test
