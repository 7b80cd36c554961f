/*
 * Runs the scene "Runner" as installGame sets it up and checks that the board, the interface, the
 * fighter and the level controller work together. Every test calls start() first, because the
 * objects it reads come with the loaded scene; it then steps time, taps buttons and looks at the
 * resulting texts, images and saved preferences. Tests that change or restart the level note
 * sceneLoads() beforehand and pass it to settleAfterLoad(), which tells the new scene from the old
 * one.
 */
#include "board/GridController.hpp"
#include "content/Scenes.hpp"
#include "content/WeaponLooks.hpp"
#include "engine/Camera.hpp"
#include "flow/LevelController.hpp"
#include "flow/VrelRunnerInterface.hpp"
#include "flow/VrelUIManager.hpp"
#include "flow/WeaponProgressBar.hpp"
#include "runner/VrelCharacter.hpp"
#include "sim/Probes.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>

namespace {

using testing_support::EngineFixture;

// The game's own scene "Runner", as the player gets it.
class RunnerSceneTest : public EngineFixture {
protected:
    void start() {
        // Stored ahead of the load, so the scene finds the preference in place from its start.
        rt().prefs().setInt("FinishedOnboarding", 1);
        ASSERT_TRUE(content::installGame(rt()).empty());
        rt().loadSceneNow("Runner");
        // Tests act on a resting board; the limit of 600 turns a board that never settles into a
        // failure and not an endless wait.
        ASSERT_TRUE(stepUntil([] { return sim::boardAtRest(); }, 600));
    }
    std::vector<std::string> problemsLogged() {
        std::vector<std::string> problems;
        // Every recent line without the debug prefix counts, so even a harmless message fails the
        // tests that expect an empty list.
        for (const auto& line : rt().log().recent())
            if (!line.starts_with("debug:"))
                problems.push_back(line);
        return problems;
    }
    int count(const std::string& name) {
        return static_cast<int>(
            std::count_if(rt().objects().begin(), rt().objects().end(), [&](const auto& o) {
                // An object waiting to be destroyed can still be in the list, and counting it
                // would report a duplicate that is about to go.
                return o->isAlive() && !o->isDestroyPending() && o->name == name;
            }));
    }
    // Looked up anew on each call because a reload brings a new camera; null if nothing carries
    // the tag.
    engine::Camera* gridCamera() {
        engine::Object* tagged = rt().findWithTag("GridCamera");
        return tagged ? tagged->get<engine::Camera>() : nullptr;
    }
    engine::Canvas& boardCanvas() {
        // Found by climbing from the progress bar to its root, which also works after a reload
        // because the bar survives it.
        return *WeaponProgressBar::Instance->object().root()->get<engine::Canvas>();
    }
    // Waits for the scene load that follows `loadsBefore` and for the new board.
    void settleAfterLoad(long loadsBefore) {
        // The load has to be seen first: the old board may already be at rest, so waiting for rest
        // alone could end before the new scene exists.
        ASSERT_TRUE(stepUntil([&] { return rt().sceneLoads() > loadsBefore; }, 600));
        ASSERT_TRUE(stepUntil([] { return sim::boardAtRest(); }, 600));
    }
};

TEST_F(RunnerSceneTest, TheSceneStartsWithoutAProblemAndTheHudShowsTheLevel) {
    start();
    stepSeconds(1.5f);
    EXPECT_EQ(problemsLogged(), std::vector<std::string>{});
    auto& hud = *Vrelmont::VrelRunnerInterface::Instance;
    EXPECT_EQ(hud.levelText->text, "LEVEL 1");
    EXPECT_EQ(hud.playerNameText->text, "YOU");
    EXPECT_FALSE(hud.playerHealthText->text.empty());
    EXPECT_EQ(boardCanvas().camera.get(), gridCamera());
}

TEST_F(RunnerSceneTest, TheTutorialsHandsStayAboveTheScreensBottomEdge) {
    start();
    for (const char* hint : {"P1", "P2"}) {
        SCOPED_TRACE(hint);
        const engine::Object& hand = *boardCanvas().object().find(std::string("Tutorial/") + hint + "/Hand");
        const engine::UiRect& rect = *hand.get<engine::UiRect>();
        // The hand hangs below its fingertip, the pivot, or above it once turned about it.
        const bool turned = std::abs(hand.transform.localEulerAngles().z - 180) < 1;
        // The pivot is a fraction of the height, counted from the lower edge. With a pivot of 1
        // and a height of 100, an upright hand reaches 100 units below its anchor and a turned one
        // 0.
        const float below = (turned ? 1 - rect.pivot.y : rect.pivot.y) * rect.sizeDelta.y;
        EXPECT_GE(rect.anchoredPosition.y - below, 0) << "canvas units above the bottom edge";
    }
}

TEST_F(RunnerSceneTest, TheBadgeAndTheButtonShowTheWeaponTheFighterWillDraw) {
    start();
    WeaponProgressBar& bar = *WeaponProgressBar::Instance;
    Vrelmont::VrelCharacter& fighter = *Vrelmont::VrelCharacter::Instance;
    const engine::Image& badge = *bar.object().find("Badge/Icon")->get<engine::Image>();
    const engine::Image& buttonIcon = *bar.activateButton->find("Icon")->get<engine::Image>();
    std::set<std::string_view> drawn;
    // The test cannot choose the weapon, so it charges the bar again and again until each entry of
    // weaponLooks has come up, and gives up after 60 rounds.
    for (int charge = 0; charge < 60 && drawn.size() < content::weaponLooks.size(); ++charge) {
        bar.ResetProgressBar();
        EXPECT_EQ(badge.sprite, content::unchosenWeaponIcon) << "nothing is drawn before the bar is full";
        bar.SetValue(1);
        stepSeconds(0.4f);
        ASSERT_TRUE(bar.isShowingButton);
        ASSERT_TRUE(fighter.currentWeapon);
        // A copy of the name as announced, so the comparison after the tap still notices if the
        // fighter ends up with another weapon.
        const std::string weapon = fighter.currentWeapon->name;
        const auto look = std::find_if(content::weaponLooks.begin(), content::weaponLooks.end(),
                                       [&](const content::WeaponLook& w) { return w.name == weapon; });
        ASSERT_NE(look, content::weaponLooks.end()) << weapon;
        SCOPED_TRACE(weapon);
        EXPECT_EQ(bar.weaponText->text, weapon);
        EXPECT_EQ(badge.sprite, look->icon);
        EXPECT_EQ(buttonIcon.sprite, look->icon);
        tap(*bar.activateButton);
        ASSERT_TRUE(fighter.hasWeapon);
        EXPECT_EQ(fighter.currentWeapon->name, weapon) << "the weapon drawn is the one named";
        EXPECT_TRUE(fighter.currentWeapon->activeInHierarchy());
        // Takes the name from the table and not from the local string, since the set holds views
        // and that string ends with each round.
        drawn.insert(look->name);
        // Undoes the tap, so the next round's check of hasWeapon depends on its own tap.
        fighter.SetWeapon(false);
        stepSeconds(0.4f);
    }
    EXPECT_EQ(drawn.size(), content::weaponLooks.size()) << "every weapon came up in 60 charges";
}

TEST_F(RunnerSceneTest, AReloadKeepsOneBoardCanvasPointedAtTheNewBoardCamera) {
    start();
    WeaponProgressBar* bar = WeaponProgressBar::Instance.get();
    long loads = rt().sceneLoads();
    LevelController::_instance->RestartLevel();
    settleAfterLoad(loads);
    // The same address after the load means the bar was kept and not rebuilt. The counts below
    // then catch both a lost canvas and a second one brought in by the reloaded scene.
    EXPECT_EQ(WeaponProgressBar::Instance.get(), bar);
    EXPECT_EQ(count("BoardCanvas"), 1);
    EXPECT_EQ(count("HudCanvas"), 1);
    EXPECT_EQ(count("ScreensCanvas"), 1);
    EXPECT_EQ(boardCanvas().camera.get(), gridCamera()) << "no second without a camera";
    stepSeconds(1.5f);
    EXPECT_EQ(problemsLogged(), std::vector<std::string>{});
}

TEST_F(RunnerSceneTest, AWinShowsTheScreenAndItsEffectAndContinueLoadsTheNextLevelOnce) {
    start();
    Vrelmont::VrelCharacter::Instance->Win();
    auto& ui = *Vrelmont::VrelUIManager::Instance;
    EXPECT_TRUE(ui.winScreen->activeInHierarchy());
    ASSERT_TRUE(rt().findWithTag("GridCamera"));
    EXPECT_TRUE(rt().findWithTag("GridCamera")->find("WinEffect")->activeSelf());
    engine::Object& next = *ui.winScreen->find("Panel/Continue");
    EXPECT_FALSE(next.activeInHierarchy()) << "the button waits for the screen's intro";
    stepSeconds(1.3f);
    ASSERT_TRUE(next.activeInHierarchy());
    // Read just before the tap, so the load waited for is the one this tap causes.
    long loads = rt().sceneLoads();
    tap(next);
    settleAfterLoad(loads);
    // The default of -1 tells a preference that was never stored from a real level number.
    EXPECT_EQ(rt().prefs().getInt("LEVEL", -1), 2);
    // Leaves time for a delayed call from the win to fire. If it outlived the reload, the count
    // would pass loads + 1 or LEVEL would move beyond 2.
    stepSeconds(3.5f);
    EXPECT_EQ(rt().sceneLoads(), loads + 1) << "the delayed call went with the old controller";
    EXPECT_EQ(rt().prefs().getInt("LEVEL", -1), 2);
}

TEST_F(RunnerSceneTest, ALossShowsTheLoseScreenHidesTheHudControlsAndRetryKeepsTheLevel) {
    start();
    Vrelmont::VrelCharacter::Instance->Lose();
    auto& ui = *Vrelmont::VrelUIManager::Instance;
    EXPECT_TRUE(ui.loseScreen->activeInHierarchy());
    for (auto& hidden : ui.hideOnLose)
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name;
    // The new attempt is stored at the loss itself, before Retry is tapped; after the reload the
    // controller must show the same 2, so retrying does not count it twice.
    EXPECT_EQ(rt().prefs().getInt("ATTEMPTS", -1), 2);
    stepSeconds(1);
    long loads = rt().sceneLoads();
    tap(*ui.loseScreen->find("Panel/Retry"));
    settleAfterLoad(loads);
    EXPECT_EQ(rt().prefs().getInt("LEVEL", -1), 1);
    EXPECT_EQ(LevelController::_instance->attempts, 2);
    stepSeconds(3.5f);
    EXPECT_EQ(rt().sceneLoads(), loads + 1);
}

TEST_F(RunnerSceneTest, TheSettingsButtonOpensThePopupAndATapBesideItClosesIt) {
    start();
    engine::Object& popup = *Vrelmont::VrelUIManager::Instance->settingsPopup;
    tap(*Vrelmont::VrelUIManager::Instance->settingsButton);
    EXPECT_TRUE(popup.activeInHierarchy());
    // The press lands on a board cell on purpose: if it got through the popup, the cell's block
    // would show up as selected.
    engine::Vec2 onACell = *sim::cellOnScreen(rt(), {0, 0}).position;
    pointer(onACell, true);
    step();
    // Checked while the pointer is still down, because releasing it may empty the selection and
    // hide a press that got through.
    EXPECT_TRUE(GridController::Instance->selectedBlocks.empty())
        << "the backdrop keeps the press from the board";
    pointer(onACell, false);
    step();
    // The popup is given time to close after the release before its state is read.
    stepSeconds(0.4f);
    EXPECT_FALSE(popup.activeInHierarchy());
}

} // namespace
