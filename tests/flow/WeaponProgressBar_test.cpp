/*
 * Tests the weapon bar's easing, cap, reset, single instance and button. The first fixture can
 * build a bare bar out of plain objects, whose fill position turns a charge into an easily
 * computed x; the derived one builds the game's own board canvas with a fighter, a level and an
 * event manager, so a tap can be followed to the weapon and its report. SetValue changes the
 * target at once, while the shown charge and the fill follow as frames are stepped, so tests step
 * before they read them.
 */
#include "content/FlowParts.hpp"
#include "content/Scenes.hpp"
#include "feedback/EventManager.hpp"
#include "flow/LevelController.hpp"
#include "flow/WeaponProgressBar.hpp"
#include "tests/flow/SmallScene.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/ShippedTexts.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::EngineFixture;

class WeaponProgressBarTest : public EngineFixture {
protected:
    // Adds no bar yet, so a test can spawn a fighter first or call the bar before its first frame.
    WeaponProgressBarTest() { content::installGame(rt()); }

    // A bar of plain scene objects: the fill slides from x 2 (empty) to x 12 (full).
    WeaponProgressBar& plainBar() {
        engine::Object& root = flow_tests::spawn(rt(), [](engine::Runtime& r) -> engine::Object& {
            engine::Object& o = r.create("WeaponBar");
            o.add<engine::Animator>("flow.WeaponBar");
            auto& bar = o.add<WeaponProgressBar>();
            bar.fill = r.create("Fill", &o);
            bar.fillStart = r.create("FillStart", &o);
            bar.fillEnd = r.create("FillEnd", &o);
            // The start and end differ in y too, so a test can tell that the fill moves along x
            // alone. A charge of 0.25 puts it at 2 + 0.25 * 10 = 4.5.
            bar.fillStart->transform.localPosition = {2, 1, 0};
            bar.fillEnd->transform.localPosition = {12, 5, 0};
            bar.activateButton = r.create("Button", &o);
            return o;
        });
        return *root.get<WeaponProgressBar>();
    }
    float fillX() { return WeaponProgressBar::Instance->fill->transform.position().x; }
    int timesPlayed(const std::string& entry) {
        // Entries are compared whole, so counting "ScaleBar" does not pick up "ScaleBar1".
        const auto& p = rt().animations().played();
        return static_cast<int>(std::count(p.begin(), p.end(), entry));
    }
    void fillUp(WeaponProgressBar& bar) {
        for (int i = 0; i < 10; ++i) {
            // The steps build on the target, not on the shown charge, so ten of 0.1 fill an empty
            // bar even if the easing lags behind.
            bar.SetValue(bar.value + 0.1f);
            stepSeconds(0.3f);
        }
    }
};

TEST_F(WeaponProgressBarTest, ANewTargetEasesOverTheDurationStartingFromTheShownCharge) {
    WeaponProgressBar& bar = plainBar();
    step();
    EXPECT_FLOAT_EQ(bar.deltaX, 10);
    bar.SetValue(0.5f);
    EXPECT_EQ(timesPlayed("WeaponBar: ScaleBar"), 1);
    EXPECT_EQ(timesPlayed("WeaponBar: ScaleBar1"), 1);
    step();
    EXPECT_FLOAT_EQ(bar.currentValue, 0) << "the first frame still shows where the easing began";
    EXPECT_FLOAT_EQ(fillX(), 2);
    // Six frames past the first are half of the easing: 0.25 of the 0.5 asked for.
    step(6);
    EXPECT_NEAR(bar.currentValue, 0.25f, 1e-4);
    EXPECT_NEAR(fillX(), 4.5f, 1e-3);
    // Twenty more run past the end, where the charge rests at 0.5 and x at 2 + 5 = 7.
    step(20);
    EXPECT_FLOAT_EQ(bar.currentValue, 0.5f);
    EXPECT_FLOAT_EQ(fillX(), 7);
    EXPECT_FLOAT_EQ(bar.fill->transform.position().y, 1) << "only x moves";
}

TEST_F(WeaponProgressBarTest, TenBlowsFillTheBarWhichThenShowsItsButtonAndNamesAWeaponOnce) {
    Vrelmont::VrelCharacter& fighter = flow_tests::spawnFighter(rt());
    WeaponProgressBar& bar = plainBar();
    // The plain bar comes without a text; the weapon's name is expected in this one once the bar
    // is full.
    bar.weaponText = &bar.object().add<engine::Text>();
    step();
    fillUp(bar);
    EXPECT_TRUE(bar.IsFull());
    EXPECT_TRUE(bar.isShowingButton);
    EXPECT_FLOAT_EQ(fillX(), 12);
    EXPECT_EQ(timesPlayed("WeaponBar: ShowButton"), 1);
    ASSERT_TRUE(fighter.currentWeapon);
    EXPECT_EQ(bar.weaponText->text, fighter.currentWeapon->name);

    // Cleared so that the counts below cover just the SetValue that follows.
    rt().animations().clearPlayed();
    bar.SetValue(0.5f);
    stepSeconds(1);
    EXPECT_FLOAT_EQ(bar.value, 1) << "a full bar keeps its charge until it is reset";
    EXPECT_EQ(timesPlayed("WeaponBar: ShowButton"), 0);
    EXPECT_EQ(timesPlayed("WeaponBar: ScaleBar1"), 0);
}

TEST_F(WeaponProgressBarTest, ATargetAboveOneIsCappedAtOne) {
    WeaponProgressBar& bar = plainBar();
    step();
    bar.SetValue(5);
    EXPECT_FLOAT_EQ(bar.value, 1);
}

TEST_F(WeaponProgressBarTest, AResetEmptiesAtOnceAndPlaysTheIntroOnlyOnceTheBarHasStarted) {
    WeaponProgressBar& bar = plainBar();
    // Set directly, without a frame run, so there is a charge to empty before the bar has started.
    bar.value = 0.4f;
    bar.ResetProgressBar();
    EXPECT_EQ(timesPlayed("WeaponBar: Intro"), 0) << "a reset before the bar's start has no animation yet";
    EXPECT_FLOAT_EQ(bar.value, 0);
    step();
    bar.SetValue(0.8f);
    step(7);
    // Some charge must be showing, or the drop to 0 in a single frame would prove nothing.
    ASSERT_GT(bar.currentValue, 0.1f);
    bar.ResetProgressBar();
    EXPECT_EQ(timesPlayed("WeaponBar: Intro"), 1);
    step();
    EXPECT_FLOAT_EQ(bar.currentValue, 0);
    EXPECT_FLOAT_EQ(fillX(), 2) << "no easing back";
    EXPECT_FALSE(bar.isShowingButton);
}

TEST_F(WeaponProgressBarTest, ASecondBarRemovesItselfAndTheFirstIsKeptAcrossLoads) {
    WeaponProgressBar& first = plainBar();
    // A Ref turns false once its object is gone, where a plain reference would dangle.
    engine::Ref<engine::Object> second = &flow_tests::spawn(rt(), [](engine::Runtime& r) -> engine::Object& {
        engine::Object& o = r.create("SecondBar");
        o.add<WeaponProgressBar>();
        return o;
    });
    step();
    EXPECT_EQ(WeaponProgressBar::Instance.get(), &first);
    EXPECT_FALSE(second);
    rt().registerScene("Runner", [](engine::Runtime&) {});
    rt().loadScene("Runner");
    step();
    EXPECT_EQ(WeaponProgressBar::Instance.get(), &first);
}

// The game's own bar: the button of a full bar arms the fighter once, however often it is tapped.
class WeaponButtonTest : public WeaponProgressBarTest {
protected:
    WeaponButtonTest() {
        rt().create("EventManager").add<EventManager>();
        auto& level = rt().create("LevelController").add<LevelController>();
        // This number ends up in the reported event name, which weaponEvents() matches in full.
        level.level = 12;
        fighter = &flow_tests::spawnFighter(rt());
        flow_tests::spawn(rt(), [](engine::Runtime& r) -> engine::Object& {
            content::SceneParts parts;
            parts.texts = &testing_support::shippedTexts();
            content::buildBoardCanvas(r, parts, {});
            return *parts.boardCanvas;
        });
        step();
    }
    int weaponEvents() {
        return static_cast<int>(
            std::count_if(telemetry->sent.begin(), telemetry->sent.end(), [](const auto& s) {
                return s.event.value("event", "") == "Weapon_Used:Level:12";
            }));
    }
    Vrelmont::VrelCharacter* fighter = nullptr;
};

TEST_F(WeaponButtonTest, TheFullBarsButtonArmsTheFighterAndReportsTheWeaponOnce) {
    WeaponProgressBar& bar = *WeaponProgressBar::Instance;
    fillUp(bar);
    engine::Object& button = *bar.activateButton;
    ASSERT_TRUE(button.activeInHierarchy()) << "\"ShowButton\" shows it";
    EXPECT_FALSE(bar.weaponText->text.empty());
    // Starts as used, so that the tap can be seen to clear it.
    fighter->weaponUsed = true;
    tap(button);
    EXPECT_TRUE(fighter->hasWeapon);
    EXPECT_FALSE(fighter->weaponUsed);
    EXPECT_EQ(weaponEvents(), 1);
    EXPECT_FALSE(button.activeInHierarchy());
    // The button is hidden by now; tapping it again must not send a second report.
    tap(button);
    EXPECT_EQ(weaponEvents(), 1);
    EXPECT_TRUE(bar.IsFull()) << "the bar stays full while the weapon is held";
}

TEST_F(WeaponButtonTest, TheTutorialsBannersCoverTheWholeWeaponStripBadgeIncluded) {
    rt().input().screenSize = {540, 960};
    const engine::Object& strip = WeaponProgressBar::Instance->object();
    auto covers = [&](const engine::Rect& outer, const engine::Rect& inner) {
        return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.max.x >= inner.max.x &&
               outer.max.y >= inner.max.y;
    };
    for (const char* hint : {"P1", "P2"}) {
        SCOPED_TRACE(hint);
        const engine::Object& banner = *rt().find("Tutorial")->find(std::string(hint) + "/Message");
        const engine::Rect shown = rt().ui().screenRect(banner, rt().input().screenSize);
        // Each piece is measured by itself, so one that sticks out of the strip has to be covered
        // as well. Touching edges count as covered.
        for (const char* piece : {"Strip", "Badge", "Frame"})
            EXPECT_TRUE(covers(shown, rt().ui().screenRect(*strip.find(piece), rt().input().screenSize)))
                << piece << " peeks out from under the banner";
    }
}

} // namespace
