/*
 * Drives a fighter's blows against an enemy, from the choice of a move to the finishing blow with
 * its slow motion and chase camera. A typical test builds both sides through the fixture, steps
 * once, calls the enemy's Setup, stores power in stats["Attack"], starts AttackEnemy and lets time
 * run. Results come largely from the played animations handed over by takePlayed; a bare call to
 * it drops what the set-up played, so that later counts cover the blows alone. Other tests look at
 * hits the fighter takes, at respawning and at the weapon's blow counter.
 */
#include "tests/runner/RunnerFixture.hpp"

#include "content/FlowParts.hpp"
#include "engine/Camera.hpp"
#include "runner/VrelFatalityCamera.hpp"
#include "tests/support/ShippedTexts.hpp"

namespace runner_test {
namespace {

using Vrelmont::VrelCharacter;
using Vrelmont::VrelEnemy;

class CharacterFight : public RunnerFixture {
protected:
    // Every blow reaches the enemy as a "Hurt" of the move's receiver state; the index of the move
    // in its list is the digit of "HurtN".
    std::vector<int> movesUsed() {
        std::vector<int> used;
        // Just the last character is read, so "Hurt1" gives index 0 and "Hurt2" index 1; a list of
        // ten or more moves would be misread.
        for (const auto& entry : takePlayed())
            if (entry.rfind("Enemy: Hurt", 0) == 0)
                used.push_back(entry.back() - '1');
        return used;
    }

    // The scene's main camera, behind the fighter.
    engine::Object& makeMainCamera() {
        return build([](engine::Runtime& rt) -> engine::Object& {
            engine::Object& o = rt.create("MainCamera");
            o.tag = "MainCamera";
            // FinishingBlow expects the chase rig to start at exactly this position, so the two
            // sets of numbers change together.
            o.transform.localPosition = {0, 3, -5};
            o.add<engine::Camera>();
            return o;
        });
    }

    // A fighter whose last blow brings in a chase camera rig following the body for `chaseTime`.
    VrelCharacter& makeFighterWithChase(float chaseTime = VrelFatalityCamera{}.chaseTime) {
        VrelCharacter& f = makeFighter();
        // The rig is built when the template is instantiated, long after this function has
        // returned, so chaseTime is captured by value.
        f.fatalityCamera = {"Rig",
                            [chaseTime](engine::Runtime& rt, engine::Object* parent) -> engine::Object& {
                                engine::Object& rig = rt.create("Rig", parent);
                                auto& chase = rig.add<VrelFatalityCamera>();
                                chase.cameraTransform = &rt.create("Camera", &rig);
                                chase.chaseTime = chaseTime;
                                return rig;
                            }};
        return f;
    }
};

// The remainders of 5, 4, 3, 2 and 1 by 2 give the expected sequence, so the fixture's default
// fist list has to hold three moves for this test to work.
TEST_F(CharacterFight, MovesAreChosenModuloOneLessThanTheListLength) {
    VrelCharacter& f = makeFighter();
    // The large health keeps the enemy standing, so that the sequence ends when the power runs out
    // and not by a death.
    VrelEnemy& e = makeEnemy({0, 0, 2}, {}, [](VrelEnemy& enemy) { enemy.health = 1000; });
    step();
    e.Setup();
    f.currentEnemy = &e;
    f.stats["Attack"] = 5;
    takePlayed();
    // The enemy's blow sequence strikes again while power is left; each blow pays one power
    // before the next is chosen: 5, 4, 3, 2, 1 pick 1, 0, 1, 0, 1.
    f.AttackEnemy(&e, BlockKind::Fist, 1);
    stepSeconds(6);
    EXPECT_EQ(movesUsed(), (std::vector<int>{1, 0, 1, 0, 1}))
        << "the last move of a list is never chosen; intended";
    EXPECT_EQ(f.stats["Attack"], 0);
}

TEST_F(CharacterFight, ARememberedHeartStrikesNothingButPays) {
    VrelCharacter& f = makeFighter();
    VrelEnemy& e = makeEnemy({0, 0, 2});
    step();
    e.Setup();
    f.stats["Attack"] = 2;
    takePlayed();
    f.AttackEnemy(&e, BlockKind::Heart, 1);
    stepSeconds(1);
    EXPECT_TRUE(movesUsed().empty());
    EXPECT_EQ(e.hitsRecieved, 0);
    // Within the second the power falls from 2 to 1: a Heart blow costs its power although it
    // plays no move and lands no hit.
    EXPECT_EQ(f.stats["Attack"], 1);
}

// A blow of each kind comes from the attack list its gift names, the fist, kick or sword moves; a
// kind without one strikes nothing.
TEST_F(CharacterFight, EachKindStrikesFromTheAttackListItsGiftNames) {
    // Pairs a kind with the animation the fighter should play. An empty string stands for no
    // animation, which the checks below turn into an empty list and a hit count of 0.
    const std::pair<BlockKind::Type, std::string> cases[] = {
        {BlockKind::Random, ""}, {BlockKind::Fist, "Punch1"}, {BlockKind::FistDown, "Sword1"},
        {BlockKind::Heart, ""},  {BlockKind::Kick, "Kick1"},  {BlockKind::Bonus, ""}};
    for (const auto& [kind, move] : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        restart();
        VrelCharacter& f = makeFighter({{"Jab", 2}});
        VrelEnemy& e = makeEnemy({0, 0, 2}, {}, [](VrelEnemy& enemy) { enemy.health = 1000; });
        step();
        e.Setup();
        f.currentEnemy = &e;
        // One power allows one blow, so struck holds a single name at most.
        f.stats["Attack"] = 1;
        takePlayed();
        f.AttackEnemy(&e, kind, 1);
        stepSeconds(1);
        std::vector<std::string> struck;
        // The prefix "Fighter: " is nine characters long, so substr(9) leaves the bare state name,
        // such as "Kick1".
        for (const std::string& entry : takePlayed())
            if (entry.rfind("Fighter: ", 0) == 0)
                struck.push_back(entry.substr(9));
        EXPECT_EQ(struck, move.empty() ? std::vector<std::string>{} : std::vector<std::string>{move});
        EXPECT_EQ(e.hitsRecieved, move.empty() ? 0 : 1);
        EXPECT_EQ(f.stats["Attack"], 0) << "every blow is paid";
    }
}

TEST_F(CharacterFight, AnArmedFighterUsesWeaponMovesForAnyKindAndDropsAfterEightBlows) {
    VrelCharacter& f = makeFighter();
    VrelEnemy& e = makeEnemy({0, 0, 2}, {}, [](VrelEnemy& enemy) { enemy.health = 1000; });
    step();
    e.Setup();
    f.SetWeapon(true);
    f.stats["Attack"] = 20;
    // No step runs inside the loop, because an armed blow lands within the AttackEnemy call. Kick
    // and Heart take turns, four blows of each, and the weapon is still in hand before the eighth
    // call and gone after it.
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(f.hasWeapon) << "blow " << i;
        f.AttackEnemy(&e, i % 2 ? BlockKind::Heart : BlockKind::Kick, 1);
    }
    EXPECT_FALSE(f.hasWeapon);
    EXPECT_EQ(e.hitsRecieved, 8) << "a Heart-remembered blow strikes with the weapon too";
}

TEST_F(CharacterFight, TheWeaponBarCountsTheArmedBlowsDownToZeroAndTheCountGoesWithTheWeapon) {
    VrelCharacter& f = makeFighter();
    VrelEnemy& e = makeEnemy({0, 0, 2}, {}, [](VrelEnemy& enemy) { enemy.health = 1000; });
    build([](engine::Runtime& r) -> engine::Object& {
        content::SceneParts parts;
        parts.texts = &testing_support::shippedTexts();
        content::buildBoardCanvas(r, parts, {});
        return *parts.boardCanvas;
    });
    step();
    e.Setup();
    // The counter belongs to the bar that the board canvas brings in, so this line has to follow
    // the build above.
    const engine::Text& counter = *WeaponProgressBar::Instance->blowsText;
    // Folds visibility into the value, so one comparison tells a hidden counter from one that
    // shows a text.
    auto shown = [&] {
        return counter.object().activeInHierarchy() ? counter.text : std::string("(hidden)");
    };
    EXPECT_EQ(shown(), "(hidden)") << "no weapon in hand";

    f.SetWeapon(true);
    // The first entry is read before any blow, so eight blows give nine entries, from 8 down to 0.
    std::vector<std::string> counted{shown()};
    for (int blow = 0; blow < 8; ++blow) {
        f.AttackEnemy(&e, BlockKind::Kick, 1);
        counted.push_back(shown());
    }
    EXPECT_EQ(counted, (std::vector<std::string>{"8 BLOWS LEFT", "7 BLOWS LEFT", "6 BLOWS LEFT",
                                                 "5 BLOWS LEFT", "4 BLOWS LEFT", "3 BLOWS LEFT",
                                                 "2 BLOWS LEFT", "1 BLOW LEFT", "0 BLOWS LEFT"}));
    EXPECT_FALSE(f.hasWeapon);
    // The counter still shows 0 right after the last blow; the wait covers the delay with which
    // the weapon is put away.
    stepSeconds(0.35f);
    EXPECT_EQ(shown(), "(hidden)") << "put away with the weapon's model";

    f.SetWeapon(true);
    EXPECT_EQ(shown(), "8 BLOWS LEFT") << "the next weapon counts afresh";
}

TEST_F(CharacterFight, AHitRoundsHalfToEvenAndTheLastHealthEndsTheRun) {
    LevelController& level = makeLevelController();
    VrelCharacter& f = makeFighter();
    f.Respawn();
    VrelAttack hit;
    hit.damage = 7;
    // enemyAnimation names the state played by whoever takes the hit, here the fighter itself, as
    // the count of "Fighter: Hurt2" shows.
    hit.enemyAnimation = "Hurt2";
    f.HurtPlayer(hit, 1.5f);
    EXPECT_EQ(VrelCharacter::health, 90) << "7 x 1.5 = 10.5 rounds to the even 10";
    EXPECT_EQ(countPlayed(takePlayed(), "Fighter: Hurt2"), 1);

    f.isMoving = true;
    // The first hit left 90 of 100, so this one brings the health to exactly 0.
    hit.damage = 90;
    f.HurtPlayer(hit, 1);
    EXPECT_EQ(VrelCharacter::health, 0);
    EXPECT_FALSE(f.isMoving);
    EXPECT_TRUE(level.isGameOver);
    EXPECT_TRUE(f.isInvoking("Lose"));
    // The run is over at once, but the loss itself is delayed: its animation has to start between
    // 0.35 s and 0.45 s after the hit.
    stepSeconds(0.35f);
    EXPECT_EQ(countPlayed(takePlayed(), "Fighter: PlayerLose"), 0);
    stepSeconds(0.1f);
    EXPECT_EQ(countPlayed(takePlayed(), "Fighter: PlayerLose"), 1);
}

// The fighter outlives the scene: a level started again from the pause menu in the second after a
// finishing blow, or between the last hit and the loss, must not run the old level's next steps.
TEST_F(CharacterFight, ARespawnDropsTheStepsTheLastLevelLeftPending) {
    makeLevelController();
    VrelCharacter& f = makeFighter();
    f.Respawn();
    // Both steps are left pending together. The 1.5 s below run past both delays, so a step that
    // survived the respawn would show up as isMoving or as a played PlayerLose.
    f.invoke("ResumeMoving", 1);
    f.invoke("Lose", 0.4f);
    f.Respawn();
    stepSeconds(1.5f);
    EXPECT_FALSE(f.isMoving);
    EXPECT_EQ(countPlayed(takePlayed(), "Fighter: PlayerLose"), 0);
}

// timeScale is the speed right after LastHit, and realSecondsBack follows from it as (1 -
// timeScale) / 0.5: 0.1 gives 1.8 s and 0.2 gives 1.6 s. A case that keeps full speed has nothing
// to wait for and holds 0.
struct SlowMotionCase {
    const char* name;
    // Decides by itself whether the chase camera comes in, whatever power is left.
    bool lastEnemy;
    int powerLeft;
    float timeScale;
    float realSecondsBack; // real time until the game runs at full speed again
};

// Builds on CharacterFight so that the parameterised test can use its camera and chase helpers.
class FinishingBlow : public CharacterFight, public testing::WithParamInterface<SlowMotionCase> {};

TEST_P(FinishingBlow, SlowsTimeEmptiesPowerAndRunsOnASecondLater) {
    const SlowMotionCase& c = GetParam();
    makeAudio();
    makeLevelController();
    makeMainCamera();
    VrelCharacter& f = makeFighterWithChase();
    VrelEnemy& e = makeEnemy({0, 0, 2}, {}, [&](VrelEnemy& enemy) { enemy.lastEnemy = c.lastEnemy; });
    step();
    f.currentEnemy = &e;
    f.stats["Attack"] = c.powerLeft;
    // Die comes first because LastHit builds on the velocity given here: the checks below expect
    // 20 more upward and 20 more along z, which makes 0 + 20 = 20 and 1 + 20 = 21.
    e.Die({0, 0, 1});
    f.LastHit();

    EXPECT_FLOAT_EQ(rt().time().timeScale, c.timeScale);
    EXPECT_EQ(f.stats["Attack"], 0);
    EXPECT_FALSE(f.currentEnemy);
    EXPECT_TRUE(f.isInvoking("ResumeMoving"));
    EXPECT_EQ(rt().findFirst<VrelFatalityCamera>() != nullptr, c.lastEnemy);
    if (c.lastEnemy) {
        VrelFatalityCamera& rig = *rt().findFirst<VrelFatalityCamera>();
        EXPECT_EQ(rig.chaseTarget.get(), &e.thisRigidbody->object());
        EXPECT_EQ(rig.transform().position(), engine::Vec3(0, 3, -5));
        EXPECT_NEAR(e.thisRigidbody->velocity().y, 20, 0.01f);
        EXPECT_NEAR(e.thisRigidbody->velocity().z, 21, 0.01f);
    }

    // The easing runs on real time at 0.5 per second, so slow motion lasts the same real time.
    if (c.timeScale < 1) {
        // Looks at both sides of the moment of return. From 0.1, 1.7 s of easing reach 0.95, still
        // slow, and 1.85 s would reach 1.025, which has to stop at 1.
        stepSeconds(c.realSecondsBack - 0.1f);
        EXPECT_LT(rt().time().timeScale, 1.0f);
        stepSeconds(0.15f);
    }
    EXPECT_FLOAT_EQ(rt().time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(f.timescaleMultiplier, 1.0f);
}

// The chase follows the last enemy's body for the template's chaseTime, in game time, so the slow
// motion stretches it; then the body goes with a puff and the camera drifts back to the main one.
TEST_F(CharacterFight, TheChaseEndsAfterItsTimeAndTheCameraComesBack) {
    constexpr float chaseTime = 1.5f;
    makeAudio();
    makeLevelController();
    engine::Object& mainCamera = makeMainCamera();
    VrelCharacter& f = makeFighterWithChase(chaseTime);
    VrelEnemy& e = makeEnemy({0, 0, 2}, {}, [](VrelEnemy& enemy) { enemy.lastEnemy = true; });
    engine::Object& puff = rt().create("Puff", &e.object());
    puff.setActive(false);
    e.chaseEndEffect = &puff;
    step();
    f.currentEnemy = &e;
    e.Die({0, 0, 1});
    f.LastHit();
    VrelFatalityCamera& rig = *rt().findFirst<VrelFatalityCamera>();
    // A Ref turns false once its object is destroyed, which the waits below depend on; a plain
    // pointer could not tell.
    const engine::Ref<engine::Object> body(&e.thisRigidbody->object());

    const double started = rt().time().time;
    // Steps cannot stand in for game time here. The speed climbs from 0.1 to 1 in 1.8 real
    // seconds, in which 0.99 game seconds pass, so a chase of 1.5 takes about 2.3 real seconds.
    const auto gameSecondsSince = [&] { return static_cast<float>(rt().time().time - started); };
    ASSERT_TRUE(stepUntil([&] { return gameSecondsSince() >= chaseTime - 0.05f; }));
    EXPECT_TRUE(body) << "followed for the whole chase";
    EXPECT_EQ(rig.chaseTarget.get(), body.get());
    EXPECT_FALSE(puff.activeSelf());
    // The rig sets out from the main camera's place, so a distance above 1 shows that it has moved
    // along with the body.
    EXPECT_GT(glm::distance(rig.transform().position(), mainCamera.transform.position()), 1.0f);

    engine::Vec3 lastSeen{0};
    // The body cannot be asked for its position once it is gone, so the position is noted at each
    // poll while it still exists.
    ASSERT_TRUE(stepUntil([&] {
        if (body)
            lastSeen = body->transform.position();
        return !body;
    }));
    EXPECT_LT(gameSecondsSince(), chaseTime + 0.05f) << "the body is taken away once the chase is over";
    EXPECT_FALSE(rig.chaseTarget);
    EXPECT_TRUE(puff.activeSelf());
    // Within the last frame's flight of the body.
    EXPECT_LT(glm::distance(puff.transform.position(), lastSeen), 0.6f)
        << "the puff shows where the body was";

    stepSeconds(3);
    EXPECT_LT(glm::distance(rig.transform().position(), mainCamera.transform.position()), 1e-3f)
        << "the camera is back where the main camera stands";
}

// The lambda makes the case name the last part of the test's name, so GoogleTest needs the names
// to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, FinishingBlow,
                         testing::Values(SlowMotionCase{"LastEnemy", true, 0, 0.1f, 1.8f},
                                         SlowMotionCase{"PowerLeft", false, 3, 0.2f, 1.6f},
                                         SlowMotionCase{"NoPowerLeft", false, 0, 1.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace runner_test
