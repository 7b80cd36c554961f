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

#include <gtest/gtest.h>

#include <algorithm>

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
            content::buildHud(r, parts);
            return *parts.hudCanvas;
        });
        step();
    }
    VrelRunnerInterface& hud() { return *VrelRunnerInterface::Instance; }

    // Waypoints in child order; `guarded[i]` puts an enemy (never woken) on waypoint i.
    VrelSection& track(std::vector<bool> guarded) {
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
                    enemy.setActive(false);
                    waypoint.enemy = &enemy.add<Vrelmont::VrelEnemy>();
                }
            }
            builder.levelSections.emplace_back(section);
            return generator;
        });
        return *root.find("Section")->get<VrelSection>();
    }

    // "plain", "current" or "complete" for each icon.
    std::vector<std::string> marks() {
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
    VrelSection& section = track({false, true, true, true, true});
    hud().SetLevel(3);
    ASSERT_EQ(hud().progressIcons.size(), 4u);
    EXPECT_FALSE(hud().progressIcon->activeSelf());
    struct Case {
        int waypointIndex;
        std::vector<std::string> expected;
    };
    for (const Case& c :
         {Case{0, {"plain", "plain", "plain", "plain"}}, Case{1, {"current", "plain", "plain", "plain"}},
          Case{3, {"complete", "complete", "current", "plain"}}}) {
        SCOPED_TRACE(c.waypointIndex);
        section.waypointIndex = c.waypointIndex;
        hud().UpdateProgress();
        EXPECT_EQ(marks(), c.expected);
    }
    hud().WinProgress();
    EXPECT_EQ(marks(), std::vector<std::string>(4, "complete"));
}

TEST_F(HudTest, WaypointsThatSpawnTheirEnemiesLaterGetNoIcon) {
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
    for (const Case& c :
         {Case{0, true, "0", "Outro"}, Case{36.5f, false, "36", nullptr}, Case{37.5f, true, "38", "Bounce"},
          Case{2.5f, false, "2", nullptr}, Case{100, false, "100", nullptr}}) {
        SCOPED_TRACE(c.text);
        rt().animations().clearPlayed();
        hud().SetPlayerHealth(c.health, 100, c.isHurt);
        EXPECT_EQ(hud().playerHealthText->text, c.text);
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
    stepSeconds(2);
    ASSERT_FLOAT_EQ(flashWidth(), barWidth());
    float full = barWidth();

    hud().SetPlayerHealth(60, 100, true);
    stepSeconds(0.3f);
    hud().SetPlayerHealth(40, 100, true);
    stepSeconds(0.45f);
    EXPECT_FLOAT_EQ(flashWidth(), full) << "the second change restarted the hold";
    stepSeconds(0.1f);
    EXPECT_LT(flashWidth(), full);
    EXPECT_GT(flashWidth(), barWidth());
    stepSeconds(3);
    EXPECT_NEAR(flashWidth(), barWidth(), 0.5f);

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
    stepSeconds(4.9f);
    EXPECT_FLOAT_EQ(flashWidth(), hud().healthBarSize);
    stepSeconds(0.5f);
    EXPECT_LT(flashWidth(), hud().healthBarSize);
}

TEST_F(HudTest, EnemyHealthShowsTheUnroundedValueAndLabelsShowTheirPrefix) {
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
    ASSERT_EQ(numbers.size(), 2u);
    for (auto* number : numbers) {
        EXPECT_TRUE(number->isThrowing);
        EXPECT_EQ(number->object().parent(), &hud().object());
    }
    EXPECT_EQ(numbers[0]->text->text, "50");
    EXPECT_FALSE(hud().hitDamageEffect->activeSelf()) << "the template stays hidden";
}

} // namespace
