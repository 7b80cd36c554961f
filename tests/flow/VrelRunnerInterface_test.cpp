/*
 * Checks the HUD against its interface: progress icons, health bars with their delayed flash,
 * labels and thrown damage numbers. The fixture builds the HUD without the other screens; the
 * progress tests add a small track with track() before calling SetLevel(), which makes the icons
 * from that track. Timing is checked by stepping to just before and just after a limit. A
 * parameterised suite then follows damage numbers frame by frame on several screen shapes, to show
 * they keep clear of the power panel.
 */
#include "content/FlowParts.hpp"
#include "content/Scenes.hpp"
#include "flow/VrelRunnerInterface.hpp"
#include "runner/VrelEnemy.hpp"
#include "runner/VrelFlyOff.hpp"
#include "runner/VrelLevelGenerator.hpp"
#include "runner/VrelSection.hpp"
#include "runner/VrelWaypoint.hpp"
#include "tests/flow/SmallScene.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/ShippedTexts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

using testing_support::EngineFixture;
using Vrelmont::VrelRunnerInterface;

// The game's own HUD, assembled on its own; a track of one section whose waypoints may be guarded.
class HudTest : public EngineFixture {
protected:
    HudTest() {
        content::installGame(rt());
        flow_tests::spawn(rt(), [](engine::Runtime& r) -> engine::Object& {
            content::SceneParts parts;
            parts.texts = &testing_support::shippedTexts();
            content::buildHud(r, parts);
            // buildHud() fills in parts.hudCanvas, which spawn() needs as the root of what was
            // built.
            return *parts.hudCanvas;
        });
        step();
    }
    VrelRunnerInterface& hud() { return *VrelRunnerInterface::Instance; }

    // Waypoints in child order; `guarded[i]` puts an enemy (never woken) on waypoint i.
    VrelSection& track(std::vector<bool> guarded) {
        // Everything goes into one recipe so that the generator, its section and the waypoints are
        // linked before their creation hooks run.
        engine::Object& root = flow_tests::spawn(rt(), [&](engine::Runtime& r) -> engine::Object& {
            engine::Object& generator = r.create("Track");
            auto& builder = generator.add<Vrelmont::VrelLevelGenerator>();
            engine::Object& sectionObject = r.create("Section", &generator);
            auto& section = sectionObject.add<VrelSection>();
            engine::Object& holder = r.create("Waypoints", &sectionObject);
            section.waypointsHolder = holder;
            for (std::size_t i = 0; i < guarded.size(); ++i) {
                auto& waypoint = r.create("Waypoint" + std::to_string(i), &holder).add<VrelWaypoint>();
                if (guarded[i]) {
                    engine::Object& enemy = r.create("Enemy" + std::to_string(i), &generator);
                    // Switched off before VrelEnemy is added, so the enemy serves as a mere marker
                    // and needs none of its usual set-up.
                    enemy.setActive(false);
                    waypoint.enemy = &enemy.add<Vrelmont::VrelEnemy>();
                }
            }
            // The icons are made from the generator's sections, so the section has to be listed
            // here as well as being its child.
            builder.levelSections.emplace_back(section);
            return generator;
        });
        return *root.find("Section")->get<VrelSection>();
    }

    // "plain", "current" or "complete" for each icon.
    std::vector<std::string> marks() {
        // Reads the two overlay images of each icon. The value "both" stands for a contradictory
        // state that no test expects, so it makes the comparison fail with a readable word.
        std::vector<std::string> out;
        for (auto& icon : hud().progressIcons) {
            bool complete = icon->find("Complete")->get<engine::Image>()->enabled();
            bool current = icon->find("Current")->get<engine::Image>()->enabled();
            out.push_back(complete && !current   ? "complete"
                          : current && !complete ? "current"
                          : !complete            ? "plain"
                                                 : "both");
        }
        return out;
    }
    bool played(const std::string& entry) {
        const auto& p = rt().animations().played();
        return std::find(p.begin(), p.end(), entry) != p.end();
    }
    float barWidth() { return hud().playerHealthBar->width(); }
    float flashWidth() { return hud().playerHealthFlash->width(); }
};

TEST_F(HudTest, OneIconPerGuardedWaypointMarkedByTheRunsProgress) {
    // Five waypoints with the first unguarded give four icons, so icon i stands for waypoint i +
    // 1.
    VrelSection& section = track({false, true, true, true, true});
    hud().SetLevel(3);
    ASSERT_EQ(hud().progressIcons.size(), 4u);
    EXPECT_FALSE(hud().progressIcon->activeSelf());
    struct Case {
        int waypointIndex;
        std::vector<std::string> expected;
    };
    // At waypoint 0, which has no icon, nothing is marked. At waypoint 3, icons 0 and 1 (waypoints
    // 1 and 2) are complete, icon 2 is current and icon 3 is still plain.
    for (const Case& c :
         {Case{0, {"plain", "plain", "plain", "plain"}}, Case{1, {"current", "plain", "plain", "plain"}},
          Case{3, {"complete", "complete", "current", "plain"}}}) {
        SCOPED_TRACE(c.waypointIndex);
        section.waypointIndex = c.waypointIndex;
        hud().UpdateProgress();
        EXPECT_EQ(marks(), c.expected);
    }
    // The section's index is still 3, so all four marks come from WinProgress() itself and not
    // from the position on the track.
    hud().WinProgress();
    EXPECT_EQ(marks(), std::vector<std::string>(4, "complete"));
}

TEST_F(HudTest, WaypointsThatSpawnTheirEnemiesLaterGetNoIcon) {
    // With no enemy attached to a waypoint when the level is set, there is nothing to make an icon
    // from.
    track({false, false, false});
    hud().SetLevel(1);
    EXPECT_TRUE(hud().progressIcons.empty());
}

TEST_F(HudTest, IconsAreLaidOutInOneCentredRow) {
    track({false, true, true, true});
    hud().SetLevel(1);
    step();
    std::vector<float> xs;
    for (auto& icon : hud().progressIcons)
        xs.push_back(icon->get<engine::UiRect>()->anchoredPosition.x);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_LT(xs[0], xs[1]);
    EXPECT_LT(xs[1], xs[2]);
    // The outer two cancel out and the middle one sits at 0, which holds only for an evenly spread
    // row centred on its parent.
    EXPECT_NEAR(xs[0] + xs[2], 0, 1e-3);
    EXPECT_NEAR(xs[1], 0, 1e-3);
}

TEST_F(HudTest, PlayerHealthRoundsHalfToEvenAndHurtFeedbackFollowsTheValue) {
    struct Case {
        float health;
        bool isHurt;
        std::string text;
        const char* panelState; // none when nothing plays
    };
    // The halves 36.5, 37.5 and 2.5 become 36, 38 and 2, the even neighbours. Zero health plays
    // "Outro" in place of "Bounce", and a change that isn't a hurt plays nothing at all.
    for (const Case& c :
         {Case{0, true, "0", "Outro"}, Case{36.5f, false, "36", nullptr}, Case{37.5f, true, "38", "Bounce"},
          Case{2.5f, false, "2", nullptr}, Case{100, false, "100", nullptr}}) {
        SCOPED_TRACE(c.text);
        rt().animations().clearPlayed();
        hud().SetPlayerHealth(c.health, 100, c.isHurt);
        EXPECT_EQ(hud().playerHealthText->text, c.text);
        // The width comes from the unrounded health: 36.5 of 100 fills 0.365 of the bar, although
        // the text says 36.
        EXPECT_FLOAT_EQ(barWidth(), c.health / 100 * hud().healthBarSize);
        EXPECT_FLOAT_EQ(hud().playerFlashDelay, 0.5f);
        EXPECT_EQ(played("HurtEffect: HurtEffect"), c.isHurt);
        if (c.panelState)
            EXPECT_TRUE(played(std::string("PlayerPanel: ") + c.panelState));
        else
            EXPECT_TRUE(rt().animations().played().empty());
    }
}

TEST_F(HudTest, TheFlashHoldsHalfASecondAfterTheLastChangeThenEasesInBothDirections) {
    hud().SetPlayerHealth(100, 100, false);
    // Lets the flash settle on the full bar first, so that later differences come from the blows
    // alone.
    stepSeconds(2);
    ASSERT_FLOAT_EQ(flashWidth(), barWidth());
    float full = barWidth();

    hud().SetPlayerHealth(60, 100, true);
    stepSeconds(0.3f);
    hud().SetPlayerHealth(40, 100, true);
    // By now 0.75 s have passed since the first blow but 0.45 s since the second. A hold counted
    // from the first would have ended at 0.5 s and the flash would be shrinking.
    stepSeconds(0.45f);
    EXPECT_FLOAT_EQ(flashWidth(), full) << "the second change restarted the hold";
    // This makes 0.55 s since the second blow, just past the hold: the flash has begun to shrink
    // but has not caught up with the bar.
    stepSeconds(0.1f);
    EXPECT_LT(flashWidth(), full);
    EXPECT_GT(flashWidth(), barWidth());
    stepSeconds(3);
    EXPECT_NEAR(flashWidth(), barWidth(), 0.5f);

    // Healing goes through the same hold: unchanged at 0.45 s, growing by 0.65 s.
    float low = flashWidth();
    hud().SetPlayerHealth(90, 100, false);
    stepSeconds(0.45f);
    EXPECT_FLOAT_EQ(flashWidth(), low);
    stepSeconds(0.2f);
    EXPECT_GT(flashWidth(), low) << "a heal grows the flash too";
}

TEST_F(HudTest, TheFlashEasesOnGameTimeSoSlowMotionSlowsIt) {
    hud().SetPlayerHealth(100, 100, false);
    stepSeconds(2);
    hud().SetPlayerHealth(0, 100, false);
    rt().setTimeScale(0.1f);
    // At a tenth of the speed, 4.9 s amount to 0.49 s of game time, just inside the 0.5 s hold;
    // the next half second brings it to 0.54 s and the flash starts to move.
    stepSeconds(4.9f);
    EXPECT_FLOAT_EQ(flashWidth(), hud().healthBarSize);
    stepSeconds(0.5f);
    EXPECT_LT(flashWidth(), hud().healthBarSize);
}

TEST_F(HudTest, EnemyHealthShowsTheUnroundedValueAndLabelsShowTheirPrefix) {
    // Unlike the player's text, the enemy's keeps its fraction, while a whole value such as 40
    // shows no decimals.
    hud().SetEnemyHealth(37.5f, 100);
    EXPECT_EQ(hud().enemyHealthText->text, "37.5");
    EXPECT_FLOAT_EQ(hud().enemyHealthBar->width(), 0.375f * hud().healthBarSize);
    EXPECT_FLOAT_EQ(hud().enemyFlashDelay, 0.5f);
    hud().SetEnemyHealth(40, 100);
    EXPECT_EQ(hud().enemyHealthText->text, "40");
    hud().SetPower(0);
    EXPECT_EQ(hud().powerText->text, "POWER: 0");
    hud().SetWeapon(8);
    EXPECT_EQ(hud().weaponText->text, "WEAPON: 8");
    hud().SetPlayerName("YOU");
    EXPECT_EQ(hud().playerNameText->text, "YOU");
}

TEST_F(HudTest, TheEnemyPanelIsHiddenWhenTheHudIsCreated) {
    EXPECT_FALSE(hud().enemyUI->activeSelf());
}

TEST_F(HudTest, ADamageNumberIsAThrownCopyUnderTheHud) {
    hud().HitDamageEffect(50, 1.5f);
    hud().HitDamageEffect(3, -1);
    step();
    std::vector<Vrelmont::VrelFlyOff*> numbers;
    hud().object().getAllInChildren(numbers, false);
    // Two calls give two numbers, so the hidden template is not among those gathered.
    ASSERT_EQ(numbers.size(), 2u);
    for (auto* number : numbers) {
        EXPECT_TRUE(number->isThrowing);
        EXPECT_EQ(number->object().parent(), &hud().object());
    }
    EXPECT_EQ(numbers[0]->text->text, "50");
    EXPECT_FALSE(hud().hitDamageEffect->activeSelf()) << "the template stays hidden";
}

// Where a damage number starts (offset from the HUD's centre, in canvas units), how hard it is
// thrown sideways and the screen it is seen on.
struct NumberFlight {
    std::string name;
    engine::Vec2 start;
    float force;
    engine::Vec2 screen;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in failure
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const NumberFlight& c, std::ostream* os) {
    *os << c.name;
}

// Takes the HUD from HudTest and adds the flight as the test's parameter.
class DamageNumberFlight : public HudTest, public testing::WithParamInterface<NumberFlight> {
protected:
    // The screen box of the number's rectangle as drawn, turned by its tilt.
    engine::Rect drawnBounds(const engine::Object& number) {
        // screenRect() gives the box before the tilt, so the turn is applied by hand around its
        // centre.
        const engine::Rect r = rt().ui().screenRect(number, rt().input().screenSize);
        const float a = glm::radians(number.transform.localEulerAngles().z);
        const engine::Vec2 centre = (r.min + r.max) * 0.5f;
        const engine::Vec2 half = r.size() * 0.5f;
        // Starts as a point at the centre and grows to take in each turned corner. A box 40 wide
        // and 20 high turned by 90 degrees, for example, comes out 20 wide and 40 high.
        engine::Rect box{centre, centre};
        for (const engine::Vec2 corner :
             {engine::Vec2(-1, -1), engine::Vec2(1, -1), engine::Vec2(1, 1), engine::Vec2(-1, 1)}) {
            const engine::Vec2 p = corner * half;
            const engine::Vec2 at = centre + engine::Vec2(p.x * std::cos(a) - p.y * std::sin(a),
                                                          p.x * std::sin(a) + p.y * std::cos(a));
            box.min = glm::min(box.min, at);
            box.max = glm::max(box.max, at);
        }
        return box;
    }
};

TEST_P(DamageNumberFlight, ANumberNeverCrossesThePowerPanelAndFadesBeforeItWould) {
    const NumberFlight& c = GetParam();
    rt().input().screenSize = c.screen;
    // Moves the hidden template, from which the numbers are copied, so this has to come before the
    // throws.
    hud().hitDamageEffect->get<engine::UiRect>()->anchoredPosition = c.start;
    const engine::Object& power = *hud().powerText->object().parent();
    for (int throwIndex = 0; throwIndex < 6; ++throwIndex)
        hud().HitDamageEffect(12, c.force);
    // Gathered once while all six are live and then kept for the whole flight. The pointers stay
    // usable because a finished number is hidden, not destroyed.
    std::vector<Vrelmont::VrelFlyOff*> numbers;
    hud().object().getAllInChildren(numbers, false);
    ASSERT_EQ(numbers.size(), 6u);
    bool faded = false;
    // About four seconds, long enough for every number to come down and be hidden, as the end of
    // the test requires.
    for (int frame = 0; frame < 240; ++frame) {
        step();
        const engine::Rect panel = rt().ui().screenRect(power, c.screen);
        for (const Vrelmont::VrelFlyOff* number : numbers) {
            // A hidden or fully transparent number covers nothing, so it may be over the panel.
            if (!number->object().activeInHierarchy() || number->text->color.a <= 0)
                continue;
            // Records that some number was seen partly transparent; without this, numbers that
            // vanished at once would pass too.
            faded = faded || number->text->color.a < 0.9f;
            const engine::Rect seen = drawnBounds(number->object());
            // Two boxes overlap when they do so on both axes. The strict comparisons let a number
            // touch the panel's edge.
            const bool overlaps = seen.min.x < panel.max.x && seen.max.x > panel.min.x &&
                                  seen.min.y < panel.max.y && seen.max.y > panel.min.y;
            ASSERT_FALSE(overlaps) << "frame " << frame << ": the number spans y " << seen.min.y << ".."
                                   << seen.max.y << ", the panel " << panel.min.y << ".." << panel.max.y;
        }
    }
    EXPECT_TRUE(faded) << "the numbers fade as they come down";
    for (const Vrelmont::VrelFlyOff* number : numbers)
        EXPECT_FALSE(number->object().activeSelf()) << "each is hidden once it has come down";
}

// The flights vary start, sideways force (negative drifts left) and screen shape. The last
// argument names each test after its case, so the names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Flights, DamageNumberFlight,
                         testing::Values(NumberFlight{"FromTheGameStartPoint", {110, 60}, 0, {540, 960}},
                                         NumberFlight{
                                             "DriftingRightTowardThePanel", {110, 60}, 6, {540, 960}},
                                         NumberFlight{"DriftingLeft", {110, 60}, -6, {540, 960}},
                                         NumberFlight{"StraightAboveThePanel", {330, -200}, 0, {540, 960}},
                                         NumberFlight{"LowAndFastSideways", {150, -250}, 12, {540, 960}},
                                         NumberFlight{"OnAWideWindow", {110, 60}, 2, {1280, 720}},
                                         NumberFlight{"OnATallPhone", {330, 60}, -2, {1080, 2400}}),
                         [](const testing::TestParamInfo<NumberFlight>& info) { return info.param.name; });

} // namespace
