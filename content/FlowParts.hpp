#pragma once

#include "content/Assembly.hpp"
#include "content/FeedbackTuning.hpp"
#include "content/Texts.hpp"

#include <vector>

// The pieces of the flow part of the scene, each built by its own file.
namespace content {

struct HudParts {
    engine::Object* settingsButton = nullptr;
    std::vector<engine::Object*> hideOnLose;
};

struct ScreenParts {
    engine::Object* ratePrompt = nullptr;
};

// The head-up display over the runner half (sets parts.hudCanvas).
HudParts buildHud(engine::Runtime& runtime, SceneParts& parts);
// Win and lose screens, the settings popup with its switches, the rate prompt; wires the HUD's
// settings button.
ScreenParts buildScreens(engine::Runtime& runtime, const HudParts& hud, const InterfaceSounds& sounds,
                         const Texts& texts);
// The kept canvas over the board: the weapon charge bar and the tutorial's hints (sets parts.boardCanvas).
void buildBoardCanvas(engine::Runtime& runtime, SceneParts& parts, const InterfaceSounds& sounds);

// Plays an interface clip on the sound manager, when there is one.
void playInterfaceSound(const engine::AudioClip& clip);

} // namespace content
