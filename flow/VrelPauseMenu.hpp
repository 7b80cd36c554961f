#pragma once

#include "engine/PausesGame.hpp"
#include "engine/Runtime.hpp"

namespace Vrelmont {

// The pause menu over the stopped game: Resume, Settings, Restart level, Quit. Escape opens it and
// closes it (an open settings popup closes first); the window losing the player's attention opens
// it. While it is open, and while the settings popup it opened is, the game is paused; closing
// that popup comes back to the menu. Lives on an object that runs while paused.
class VrelPauseMenu : public engine::Component {
public:
    inline static engine::Ref<VrelPauseMenu> Instance;

    engine::Ref<engine::Object> menu;            // the shown menu: backdrop, panel and buttons
    engine::Ref<engine::PausesGame> pauseHolder; // enabled while the menu or its settings are open

    bool isOpen() const { return pauseHolder && pauseHolder->enabled(); }
    void Open();
    void Resume();
    // Swaps the menu for the settings popup, which comes back to the menu when it closes.
    void OpenSettings();
    // Starts the level again as a retry of this attempt (see LevelController::RestartAttempt).
    void RestartLevel();
    // Saves and asks the front-end to close the game.
    void Quit();

protected:
    void awake() override;
    // Reads Escape and the loss of focus, and brings the menu back when its settings close.
    void update() override;

private:
    bool settingsFromMenu_ = false;
};

} // namespace Vrelmont
