#pragma once

#include "engine/Animator.hpp"
#include "engine/Runtime.hpp"
#include "engine/Ui.hpp"

#include <vector>

namespace Vrelmont {

// The win and lose screens, the settings popup and its button, and two helpers that switch a
// button on or off. Controls of the scene call these operations.
class VrelUIManager : public engine::Component {
public:
    inline static engine::Ref<VrelUIManager> Instance;

    engine::Ref<engine::Object> settingsPopup, settingsPopupBG;
    engine::Ref<engine::Animator> settingsPopupAnimator;
    engine::Ref<engine::Animator> winScreenAnimator, loseScreenAnimator;
    engine::Ref<engine::Object> settingsButton, winScreen, loseScreen;
    std::vector<engine::Ref<engine::Object>> hideOnLose;

    // Needs the object tagged "GridCamera" with a child "WinEffect" (a set-up error otherwise).
    void ShowWinScreen();
    // Hides every object of hideOnLose; nothing shows them again before the scene reloads.
    void ShowLoseScreen();
    void HideLoseScreen();
    void OpenSettingsPopup();
    // Plays the popup's "Outro" and hides it 0.3 s of game time later.
    void CloseSettingsPopup();
    void ShowSettingsButton();
    void HideSettingsButton();
    void EnableButton(engine::Button& btn);
    // Without showDisabledColor the disabled button looks as before, only it cannot be pressed.
    void DisableButton(engine::Button& btn, bool showDisabledColor);

protected:
    // Takes Instance only when no live manager holds it; a second manager is never removed.
    void awake() override;

private:
    engine::Routine ClosePopup();
};

} // namespace Vrelmont
