/*
 * Turns Escape, lost focus and the menu's buttons into a paused or running game, with the enabled
 * pause holder as the mark of "open". The holder stays enabled while the settings popup replaces
 * the menu, so isOpen() holds there too, and settingsFromMenu_ tells update() to bring the menu
 * back once the popup is hidden.
 */
#include "flow/VrelPauseMenu.hpp"

#include "engine/Animator.hpp"
#include "engine/Singleton.hpp"
#include "flow/LevelController.hpp"
#include "flow/VrelUIManager.hpp"

namespace Vrelmont {

namespace {

bool settingsShown() {
    const VrelUIManager* ui = VrelUIManager::Instance.get();
    return ui && ui->settingsPopup && ui->settingsPopup->activeSelf();
}

} // namespace

void VrelPauseMenu::awake() {
    if (!engine::claimSingleton(Instance, *this))
        runtime().destroy(object());
}

void VrelPauseMenu::update() {
    const engine::Input& input = runtime().input();
    // Checked before Escape is read, so a popup closed further down brings the menu back in the
    // next frame at the earliest.
    if (settingsFromMenu_ && !settingsShown()) {
        settingsFromMenu_ = false;
        menu->setActive(true);
    }
    if (input.focusWentAway() && !isOpen() && !settingsShown())
        Open();
    if (!input.keyWentDown(engine::Key::Escape))
        return;
    // The popup is tested first because isOpen() is also true behind it; the other order would
    // resume the game with the settings still showing.
    if (settingsShown())
        VrelUIManager::Instance->CloseSettingsPopup();
    else if (isOpen())
        Resume();
    else
        Open();
}

void VrelPauseMenu::Open() {
    menu->setActive(true);
    pauseHolder->setEnabled(true);
}

void VrelPauseMenu::Resume() {
    settingsFromMenu_ = false;
    menu->setActive(false);
    pauseHolder->setEnabled(false);
}

void VrelPauseMenu::OpenSettings() {
    VrelUIManager* ui = VrelUIManager::Instance.get();
    if (!ui)
        return;
    ui->OpenSettingsPopup();
    // The popup's animator keeps its last pose while hidden, so each opening replays the intro.
    if (ui->settingsPopupAnimator)
        ui->settingsPopupAnimator->play("Intro");
    menu->setActive(false);
    settingsFromMenu_ = true;
}

void VrelPauseMenu::RestartLevel() {
    if (LevelController* level = LevelController::_instance.get())
        level->RestartAttempt();
}

void VrelPauseMenu::Quit() {
    runtime().requestQuit();
}

} // namespace Vrelmont
