/*
 * Covers what the fighter takes in: power and health from collected chains, coins, skin colour, a
 * weapon and its starting stats. Power and health are entries of the stats map, while the static
 * VrelCharacter::health is the displayed value and stops at 100, so the tests compare both.
 * Sounds, effects and saved values are checked next to the numbers because one call such as
 * AddStat changes them together.
 */
#include "content/SavedValues.hpp"
#include "tests/runner/RunnerFixture.hpp"

#include <climits>

namespace runner_test {
namespace {

using Vrelmont::VrelCharacter;

class CharacterIntake : public RunnerFixture {};

struct IntakeCase {
    BlockKind::Type type;
    int amount;
    float multiplier;
    int attack;      // stored blows after the chain
    int healthEntry; // "Health" entry after the chain
    // Also stands for the dash sound and for a speed multiplier of 3 instead of 1.
    bool dashing;
    // True for the attack kinds with a multiplier above 1; the hearts show no effects in spite of
    // their 4 and 2.5.
    bool effects;
};

TEST_F(CharacterIntake, EachKindAndMultiplierPowersTheFighter) {
    // The last row settles the order of rounding. The multiplier is rounded first, 2.5 to 2, and 2
    // x 2 brings 100 to 104; rounding the product 2 x 2.5 = 5 would give 105.
    const IntakeCase cases[] = {
        {BlockKind::Fist, 2, 1, 1, 100, true, false}, // a chain of n stores n - 1 blows
        {BlockKind::Kick, 5, 2, 4, 100, true, true},  // the multiplier scales damage, not blows
        {BlockKind::FistDown, 3, 6, 2, 100, true, true},
        {BlockKind::Heart, 3, 4, 0, 112, false, false},    // hearts heal amount x multiplier
        {BlockKind::Heart, 2, 2.5f, 0, 104, false, false}, // 2.5 rounds to the even 2
    };
    for (const IntakeCase& c : cases) {
        restart();
        // The displayed health is static and carries over from the previous case, so it is cleared
        // to make the 100 below come from this case.
        VrelCharacter::health = 0;
        makeAudio();
        VrelCharacter& f = makeFighter();
        f.Respawn();
        step();
        // Drops the sounds of the set-up, so that both sound flags below speak for AddStat alone.
        rt().audio().clearPlayed();
        f.AddStat(c.type, c.amount, c.multiplier);
        SCOPED_TRACE(testing::Message() << "kind " << c.type << " x" << c.amount << " mult " << c.multiplier);
        EXPECT_EQ(f.stats["Attack"], c.attack);
        EXPECT_EQ(f.stats["Health"], c.healthEntry);
        EXPECT_EQ(VrelCharacter::health, 100) << "displayed health stays clamped at the maximum";
        EXPECT_EQ(f.speedMultiplier, c.dashing ? 3.0f : 1.0f);
        EXPECT_EQ(f.dashEffect->isPlaying(), c.dashing);
        EXPECT_EQ(f.multiplierEffects[0]->isPlaying(), c.effects);
        bool bonusSound = false, dashSound = false;
        for (const auto& p : rt().audio().played()) {
            bonusSound |= p.clip == "collectBonus";
            dashSound |= p.clip == "dash";
        }
        EXPECT_EQ(bonusSound, c.effects);
        EXPECT_EQ(dashSound, c.dashing);
        EXPECT_EQ(f.lastType, c.type);
        EXPECT_EQ(f.lastMultiplier, c.multiplier);
    }
}

TEST_F(CharacterIntake, HealthAboveTheMaximumAbsorbsLaterDamage) {
    VrelCharacter& f = makeFighter();
    f.Respawn();
    // 3 x 4 lifts the entry to 112 while the display stays at 100. The first 10 damage leaves 102,
    // with no visible loss, and the second leaves 92.
    f.AddStat(BlockKind::Heart, 3, 4);
    VrelAttack hit;
    hit.damage = 10;
    f.HurtPlayer(hit, 1);
    EXPECT_EQ(f.stats["Health"], 102);
    EXPECT_EQ(VrelCharacter::health, 100);
    f.HurtPlayer(hit, 1);
    EXPECT_EQ(VrelCharacter::health, 92);
}

TEST_F(CharacterIntake, SkinColourFollowsThePower) {
    VrelCharacter& f = makeFighter();
    f.SetSkinColor(0);
    EXPECT_EQ(f.playerMaterial->color("_Color"), (engine::Color{0.75f, 0.75f, 0.75f, 1}));
    // A step of power adds 0.05 red and takes away 0.025 green and 0.05 blue, so five steps from
    // 0.75 give 1, 0.625 and 0.5.
    f.SetSkinColor(5);
    engine::Color five = f.playerMaterial->color("_Color");
    EXPECT_FLOAT_EQ(five.r, 1.0f);
    EXPECT_FLOAT_EQ(five.g, 0.625f);
    EXPECT_FLOAT_EQ(five.b, 0.5f);
    // Each arriving piece shifts by one step, alpha included, and pulses the hands.
    f.ChangeSkinColor(1);
    // The shift is not clamped: red passes 1 and alpha reaches 2.
    engine::Color shifted = f.playerMaterial->color("_Color");
    EXPECT_FLOAT_EQ(shifted.r, 1.05f);
    EXPECT_FLOAT_EQ(shifted.g, 0.6f);
    EXPECT_FLOAT_EQ(shifted.b, 0.45f);
    EXPECT_FLOAT_EQ(shifted.a, 2.0f);
    std::vector<std::string> played = takePlayed();
    EXPECT_EQ(countPlayed(played, "Hand: Pulse"), 1);
    EXPECT_EQ(countPlayed(played, "Hand: Pulse2"), 1);
}

TEST_F(CharacterIntake, CoinsAddToTheSavedTotal) {
    rt().prefs().setInt("coins", 41);
    VrelCharacter& f = makeFighter();
    f.AddCoins(1);
    EXPECT_EQ(f.coins, 42);
    EXPECT_EQ(rt().prefs().getInt("coins", 0), 42);
    // The saved value, not the field, is the base.
    rt().prefs().setInt("coins", 5);
    f.AddCoins(0);
    EXPECT_EQ(f.coins, 5);
}

TEST_F(CharacterIntake, CoinsStopAtTheEndsOfWhatTheyCanHold) {
    VrelCharacter& f = makeFighter();
    auto add = [&](int saved, int added, int expected) {
        rt().prefs().setInt("coins", saved);
        f.AddCoins(added);
        EXPECT_EQ(f.coins, expected) << saved << " + " << added;
        EXPECT_EQ(rt().prefs().getInt("coins", 0), expected) << saved << " + " << added;
    };
    // The plain sum would overflow an int, so the total has to stop at the end it was heading for,
    // both in the field and in the saved value.
    add(INT_MAX - 1, 5, INT_MAX);
    add(INT_MIN + 1, -5, INT_MIN);
    // From here on the ends are 0 and 1,000,000,000 instead of those of an int, so the two cases
    // above have to run first.
    content::limitSavedValues(rt().prefs());
    add(999'999'998, 5, 1'000'000'000);
    add(3, -10, 0);
}

TEST_F(CharacterIntake, ArmingGivesEightBlowsAndDroppingHidesTheHolderLater) {
    VrelCharacter& f = makeFighter();
    stepSeconds(0.5f); // the put-away of the set-up has hidden the holder
    EXPECT_FALSE(f.weaponObject->activeSelf());
    f.SetWeapon(true);
    EXPECT_TRUE(f.hasWeapon);
    EXPECT_EQ(f.weaponHits, 8);
    EXPECT_TRUE(f.weaponObject->activeSelf());
    // Filled in by hand so that the last check can see the put-away clear it, which happens
    // between 0.25 s and 0.35 s after the drop.
    f.currentWeapon = f.weaponObject;
    takePlayed();
    f.SetWeapon(false);
    EXPECT_EQ(countPlayed(takePlayed(), "WeaponHolder: Despawn"), 1);
    stepSeconds(0.25f);
    EXPECT_TRUE(f.weaponObject->activeSelf());
    stepSeconds(0.1f);
    EXPECT_FALSE(f.weaponObject->activeSelf());
    EXPECT_FALSE(f.currentWeapon);
}

TEST_F(CharacterIntake, BadStatsAreSetUpErrors) {
    build([](engine::Runtime& rt) -> engine::Object& {
        engine::Object& o = rt.create("Twice");
        auto& f = o.add<VrelCharacter>();
        f.defaultStats = {{"Health", 100}, {"Health", 5}};
        return o;
    });
    // A stat listed twice does not throw out of the build; it leaves a line in the log, which is
    // searched for here.
    bool reported = false;
    for (const auto& line : rt().log().recent())
        reported |= line.find("\"Health\" is listed twice") != std::string::npos;
    EXPECT_TRUE(reported);

    // Instance is the fighter built above. Its defaultStats have no "Attack" entry, so changing
    // that stat throws instead of creating it.
    VrelCharacter& f = *VrelCharacter::Instance;
    EXPECT_THROW(f.ChangeStat("Attack", 1), engine::SetupError);
}

} // namespace
} // namespace runner_test
