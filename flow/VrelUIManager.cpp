/*
 * Switches screens, the settings popup and buttons by setting objects active or inactive. Nearly
 * all of it takes effect within the call; closing the popup instead hands over to a routine that
 * waits for an animation. That routine uses the animator which awake fetched from the popup.
 */
#include "flow/VrelUIManager.hpp"

namespace Vrelmont {

void VrelUIManager::awake() {
    if (!Instance)
        Instance = *this;
    if (settingsPopup)
        settingsPopupAnimator = settingsPopup->get<engine::Animator>();
}

void VrelUIManager::ShowWinScreen() {
    engine::Object* gridCamera = runtime().findWithTag("GridCamera");
    if (!gridCamera)
        throw engine::SetupError("the win screen needs an object tagged \"GridCamera\"");
    // Both lookups finish before anything is switched on, so a set-up error leaves the win screen
    // as it was.
    engine::Object* winEffect = gridCamera->find("WinEffect");
    if (!winEffect)
        throw engine::SetupError("the win screen needs a child \"WinEffect\" under the board camera");
    winEffect->setActive(true);
    winScreen->setActive(true);
}

void VrelUIManager::ShowLoseScreen() {
    loseScreen->setActive(true);
    for (auto& hidden : hideOnLose)
        hidden->setActive(false);
}

void VrelUIManager::HideLoseScreen() {
    loseScreen->setActive(false);
}

void VrelUIManager::OpenSettingsPopup() {
    settingsPopup->setActive(true);
    settingsPopupBG->setActive(true);
}

void VrelUIManager::CloseSettingsPopup() {
    startRoutine(ClosePopup());
}

// A second close during the wait starts a second routine; both hide the popup.
engine::Routine VrelUIManager::ClosePopup() {
    settingsPopupAnimator->play("Outro");
    // The popup must stay active during this wait, or its outro would be cut off.
    co_await engine::WaitSeconds{0.3f};
    settingsPopup->setActive(false);
    settingsPopupBG->setActive(false);
}

void VrelUIManager::ShowSettingsButton() {
    settingsButton->setActive(true);
}

void VrelUIManager::HideSettingsButton() {
    settingsButton->setActive(false);
}

void VrelUIManager::EnableButton(engine::Button& btn) {
    btn.interactable = true;
    // Replaces the whole colour block, which also clears the white disabled colour that
    // DisableButton may have left.
    btn.colors = engine::ColorBlock::defaults();
}

void VrelUIManager::DisableButton(engine::Button& btn, bool showDisabledColor) {
    btn.interactable = false;
    if (showDisabledColor)
        btn.colors = engine::ColorBlock::defaults();
    else
        btn.colors.disabled = engine::Color{1, 1, 1, 1};
}

} // namespace Vrelmont
