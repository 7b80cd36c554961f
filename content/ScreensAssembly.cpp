#include "content/FlowParts.hpp"
#include "content/InterfaceStyle.hpp"
#include "content/TextKeys.hpp"
#include "content/UiBuilder.hpp"
#include "engine/Animator.hpp"
#include "engine/PausesGame.hpp"
#include "feedback/VrelAudioManager.hpp"
#include "flow/LevelController.hpp"
#include "flow/RateGame.hpp"
#include "flow/VrelPauseMenu.hpp"
#include "flow/VrelSwitchToggle.hpp"
#include "flow/VrelUIManager.hpp"
#include "flow/VrelVolumeSlider.hpp"

namespace content {

namespace {

using Vrelmont::VrelPauseMenu;
using Vrelmont::VrelSettings;
using Vrelmont::VrelUIManager;

// The keyboard's focus on a control: a gold rim around it, drawn under it, so it is built just
// before the control at the control's place, grown on every side.
engine::Object& focusRim(engine::Runtime& rt, engine::Object& parent, const std::string& control,
                         Place place) {
    const float grow = style::focusRim;
    place.position += grow * (2.0f * place.pivot - engine::Vec2(1));
    place.size += engine::Vec2(2 * grow);
    engine::Object& rim = uiNode(rt, parent, control + "Focus", place);
    addImage(rim, "ui.panel", style::gold);
    rim.setActive(false);
    return rim;
}

// A pill button with a label, which the keyboard can reach; `onClick` runs after the click sound.
engine::Object& pillButton(engine::Runtime& rt, engine::Object& parent, std::string name, const Place& place,
                           std::string label, engine::Color color, const engine::AudioClip& click,
                           std::function<void()> onClick) {
    engine::Object& rim = focusRim(rt, parent, name, place);
    engine::Object& node = uiNode(rt, parent, std::move(name), place);
    addImage(node, "ui.panel", color);
    addText(uiNode(rt, node, "Label", Place::fill()), std::move(label), style::headingSize, style::white);
    auto& button = node.add<engine::Button>();
    button.focusMark = rim;
    button.onClick.push_back([click, onClick = std::move(onClick)] {
        playInterfaceSound(click);
        onClick();
    });
    return node;
}

// A screen over the board's half; `shade` is the opacity of its backdrop.
engine::Object& lowerHalfScreen(engine::Runtime& rt, engine::Object& canvas, std::string name,
                                std::string controller, float shade) {
    engine::Object& screen = uiNode(rt, canvas, std::move(name), Place::fill({0, 0}, {1, 0.5f}));
    engine::Color backdrop = style::backdrop;
    backdrop.a = shade;
    addImage(uiNode(rt, screen, "Backdrop", Place::fill()), "", backdrop);
    screen.add<engine::Animator>(std::move(controller));
    screen.add<engine::KeyboardMenu>();
    screen.setActive(false);
    return screen;
}

void buildWinScreen(engine::Runtime& rt, engine::Object& canvas, VrelUIManager& ui,
                    const InterfaceSounds& sounds, const Texts& texts) {
    // A light backdrop, so the win effect under the board camera shows through.
    engine::Object& screen = lowerHalfScreen(rt, canvas, "WinScreen", "flow.WinScreen", 0.3f);
    ui.winScreen = screen;
    ui.winScreenAnimator = screen.get<engine::Animator>();
    engine::Object& panel = uiNode(rt, screen, "Panel", Place::at({0.5f, 0.5f}, {0, 20}, {880, 640}));
    addImage(panel, "ui.panel", style::panelSolid);
    addText(uiNode(rt, panel, "Title", Place::at({0.5f, 1}, {0, -60}, {840, 130})),
            std::string(texts[textkeys::winTitle]), 84, style::gold);
    engine::Object& stars = uiNode(rt, panel, "Stars", Place::at({0.5f, 0.5f}, {0, 40}, {640, 220}));
    const float sizes[3] = {150, 196, 150};
    const float xs[3] = {-200, 0, 200};
    const float ys[3] = {-10, 16, -10};
    for (int i = 0; i < 3; ++i)
        addImage(uiNode(rt, stars, "Star" + std::to_string(i + 1),
                        Place::at({0.5f, 0.5f}, {xs[i], ys[i]}, {sizes[i], sizes[i]})),
                 "ui.star", style::gold);
    engine::Object& next =
        pillButton(rt, panel, "Continue", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 64}, {480, 132}},
                   std::string(texts[textkeys::winContinue]), style::go, sounds.buttonClick, [] {
                       if (LevelController* level = LevelController::_instance.get())
                           level->ContinueToNextLevel();
                   });
    next.setActive(false);
}

void buildLoseScreen(engine::Runtime& rt, engine::Object& canvas, VrelUIManager& ui,
                     const InterfaceSounds& sounds, const Texts& texts) {
    engine::Object& screen = lowerHalfScreen(rt, canvas, "LoseScreen", "flow.LoseScreen", style::backdrop.a);
    ui.loseScreen = screen;
    ui.loseScreenAnimator = screen.get<engine::Animator>();
    engine::Object& panel = uiNode(rt, screen, "Panel", Place::at({0.5f, 0.5f}, {0, 20}, {880, 640}));
    addImage(panel, "ui.panel", style::panelSolid);
    addText(uiNode(rt, panel, "Title", Place::at({0.5f, 1}, {0, -60}, {840, 130})),
            std::string(texts[textkeys::loseTitle]), style::titleSize, style::retry);
    addImage(uiNode(rt, panel, "Skull", Place::at({0.5f, 0.5f}, {0, 40}, {200, 200})), "ui.skull",
             style::softWhite);
    engine::Object& retry =
        pillButton(rt, panel, "Retry", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 64}, {480, 132}},
                   std::string(texts[textkeys::loseRetry]), style::retry, sounds.buttonClick, [] {
                       if (LevelController* level = LevelController::_instance.get())
                           level->RetryLevel();
                   });
    retry.setActive(false);
}

// An on/off switch: a grey track with its knob on the left, under a green tint with the knob on
// the right; the tint's opacity is the switch's state.
void settingSwitch(engine::Runtime& rt, engine::Object& popup, std::string name, float y, std::string label,
                   VrelSettings::Setting setting, const engine::AudioClip& click) {
    engine::Object& row = uiNode(rt, popup, std::move(name), Place::at({0.5f, 0.5f}, {0, y}, {760, 130}));
    addText(uiNode(rt, row, "Label", {{0, 0}, {0.72f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}), std::move(label),
            style::labelSize, style::white, engine::TextAlign::Left);
    const Place switchPlace = Place::at({1, 0.5f}, {0, 0}, {200, 100});
    engine::Object& rim = focusRim(rt, row, "Switch", switchPlace);
    engine::Object& control = uiNode(rt, row, "Switch", switchPlace);
    addImage(uiNode(rt, control, "Track", Place::fill()), "ui.panel", style::switchOff);
    addImage(uiNode(rt, control, "KnobOff", Place::at({0, 0.5f}, {10, 0}, {80, 80})), "ui.circle",
             style::softWhite);
    engine::Object& tint = uiNode(rt, control, "Tint", Place::fill());
    auto& tintGroup = tint.add<engine::CanvasGroup>();
    addImage(uiNode(rt, tint, "TrackOn", Place::fill()), "ui.panel", style::go);
    addImage(uiNode(rt, tint, "KnobOn", Place::at({1, 0.5f}, {-10, 0}, {80, 80})), "ui.circle", style::white);
    auto& slider = control.add<engine::Slider>();
    slider.focusMark = rim;
    auto& toggle = control.add<Vrelmont::VrelSwitchToggle>();
    toggle.setting = setting;
    toggle.tintCanvasGroup = tintGroup;
    slider.onValueChanged.push_back(
        [switchRef = engine::Ref<Vrelmont::VrelSwitchToggle>(toggle), click](float value) {
            playInterfaceSound(click);
            switchRef->Set(value);
        });
}

// A volume slider: a grey track filled green from the left up to the knob. Its touch area is
// taller than the track, so the knob is easy to take hold of.
void volumeSlider(engine::Runtime& rt, engine::Object& popup, std::string name, float y, std::string label,
                  Vrelmont::VrelVolumeSlider::Channel channel) {
    engine::Object& row = uiNode(rt, popup, std::move(name), Place::at({0.5f, 0.5f}, {0, y}, {680, 130}));
    addText(uiNode(rt, row, "Label", {{0, 0}, {0.4f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}), std::move(label),
            style::labelSize, style::white, engine::TextAlign::Left);
    engine::Object& control = uiNode(rt, row, "Slider", Place::at({1, 0.5f}, {-30, 0}, {360, 100}));
    const Place bar{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 28}};
    addImage(uiNode(rt, control, "Track", bar), "ui.panel", style::switchOff);
    engine::Image& fill = addImage(uiNode(rt, control, "Fill", bar), "ui.panel", style::go);
    fill.fillMethod = engine::FillMethod::Horizontal;
    // Centred on the value; the component moves its anchors.
    engine::Object& knob =
        uiNode(rt, control, "Knob", {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {72, 72}});
    addImage(knob, "ui.circle", style::white);
    auto& slider = control.add<engine::Slider>();
    auto& volume = control.add<Vrelmont::VrelVolumeSlider>();
    volume.channel = channel;
    volume.fill = fill;
    volume.knob = *knob.get<engine::UiRect>();
    slider.onValueChanged.push_back([sliderRef = engine::Ref<Vrelmont::VrelVolumeSlider>(volume)](
                                        float value) { sliderRef->Set(value); });
}

void buildSettings(engine::Runtime& rt, engine::Object& canvas, VrelUIManager& ui,
                   const InterfaceSounds& sounds, const Texts& texts) {
    engine::Ref<VrelUIManager> manager(ui);
    engine::Object& backdrop = uiNode(rt, canvas, "SettingsBackdrop", Place::fill());
    addImage(backdrop, "", style::backdrop);
    // A tap beside the popup closes it, and the board never sees it.
    backdrop.add<engine::Button>().onClick.push_back([manager] { manager->CloseSettingsPopup(); });
    backdrop.setActive(false);
    ui.settingsPopupBG = backdrop;

    engine::Object& popup = uiNode(rt, canvas, "SettingsPopup", Place::at({0.5f, 0.5f}, {0, 0}, {840, 1120}));
    popup.add<engine::CanvasGroup>();
    // The game stands still while the player is in the settings, whoever opened them.
    popup.add<engine::PausesGame>();
    popup.add<engine::KeyboardMenu>();
    addImage(popup, "ui.panel", style::panelSolid);
    popup.add<engine::Animator>("flow.Popup");
    addText(uiNode(rt, popup, "Title", Place::at({0.5f, 1}, {0, -56}, {760, 110})),
            std::string(texts[textkeys::settingsTitle]), style::headingSize, style::white);
    settingSwitch(rt, popup, "Sound", 280, std::string(texts[textkeys::settingsSound]), VrelSettings::SoundFX,
                  sounds.buttonClick);
    volumeSlider(rt, popup, "EffectsVolume", 140, std::string(texts[textkeys::settingsEffects]),
                 Vrelmont::VrelVolumeSlider::Effects);
    volumeSlider(rt, popup, "MusicVolume", 0, std::string(texts[textkeys::settingsMusic]),
                 Vrelmont::VrelVolumeSlider::Music);
    settingSwitch(rt, popup, "Vibrations", -140, std::string(texts[textkeys::settingsVibration]),
                  VrelSettings::Vibrations, sounds.buttonClick);
    settingSwitch(rt, popup, "ReduceFlashing", -280, std::string(texts[textkeys::settingsReduceFlashing]),
                  VrelSettings::ReduceFlashing, sounds.buttonClick);
    pillButton(rt, popup, "Done", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 56}, {420, 124}},
               std::string(texts[textkeys::settingsDone]), style::go, sounds.buttonClick,
               [manager] { manager->CloseSettingsPopup(); });
    popup.setActive(false);
    ui.settingsPopup = popup;
}

engine::Object& buildRatePrompt(engine::Runtime& rt, engine::Object& canvas, const InterfaceSounds& sounds,
                                const Texts& texts) {
    engine::Object& prompt = uiNode(rt, canvas, "RatePrompt", Place::fill());
    engine::Ref<engine::Object> promptRef(prompt);
    auto hide = [promptRef] { promptRef->setActive(false); };
    engine::Object& backdrop = uiNode(rt, prompt, "Backdrop", Place::fill());
    addImage(backdrop, "", style::backdrop);
    backdrop.add<engine::Button>().onClick.push_back(hide);
    engine::Object& panel = uiNode(rt, prompt, "Panel", Place::at({0.5f, 0.5f}, {0, 0}, {880, 800}));
    addImage(panel, "ui.panel", style::panelSolid);
    addText(uiNode(rt, panel, "Title", Place::at({0.5f, 1}, {0, -60}, {840, 110})),
            std::string(texts[textkeys::rateTitle]), 76, style::white);
    engine::Object& stars = uiNode(rt, panel, "Stars", Place::at({0.5f, 0.5f}, {0, 110}, {700, 130}));
    for (int i = 0; i < 5; ++i)
        addImage(uiNode(rt, stars, "Star" + std::to_string(i + 1),
                        Place::at({0.5f, 0.5f}, {-260.0f + 130.0f * i, 0}, {116, 116})),
                 "ui.star", style::gold);
    addText(uiNode(rt, panel, "Message", Place::at({0.5f, 0.5f}, {0, -20}, {800, 80})),
            std::string(texts[textkeys::rateMessage]), style::smallSize, style::softWhite);
    pillButton(rt, panel, "Rate", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 170}, {480, 128}},
               std::string(texts[textkeys::rateYes]), style::go, sounds.buttonClick, [] {
                   if (RateGame* rate = RateGame::Instance.get())
                       rate->RateUs();
               });
    const Place laterPlace{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {360, 96}};
    engine::Object& laterRim = focusRim(rt, panel, "Later", laterPlace);
    engine::Object& later = uiNode(rt, panel, "Later", laterPlace);
    addText(later, std::string(texts[textkeys::rateLater]), style::smallSize, style::softWhite);
    auto& laterButton = later.add<engine::Button>();
    laterButton.focusMark = laterRim;
    laterButton.onClick.push_back([hide, click = sounds.buttonClick] {
        playInterfaceSound(click);
        hide();
    });
    prompt.add<engine::Animator>("flow.RatePrompt");
    prompt.add<engine::KeyboardMenu>();
    prompt.setActive(false);
    return prompt;
}

// The pause menu over the whole screen. Its object stays active to hear Escape; the menu itself
// shows while it is open.
void buildPauseMenu(engine::Runtime& rt, engine::Object& canvas, const InterfaceSounds& sounds,
                    const Texts& texts) {
    engine::Object& root = uiNode(rt, canvas, "PauseMenu", Place::fill());
    auto& pause = root.add<VrelPauseMenu>();
    auto& holder = root.add<engine::PausesGame>();
    holder.setEnabled(false);
    pause.pauseHolder = holder;
    engine::Ref<VrelPauseMenu> menuRef(pause);

    engine::Object& menu = uiNode(rt, root, "Menu", Place::fill());
    menu.add<engine::KeyboardMenu>();
    pause.menu = menu;
    engine::Object& backdrop = uiNode(rt, menu, "Backdrop", Place::fill());
    addImage(backdrop, "", style::backdrop);
    // Catches the taps beside the panel, so nothing under the menu is pressed.
    backdrop.add<engine::Button>();
    engine::Object& panel = uiNode(rt, menu, "Panel", Place::at({0.5f, 0.5f}, {0, 0}, {820, 1060}));
    addImage(panel, "ui.panel", style::panelSolid);
    addText(uiNode(rt, panel, "Title", Place::at({0.5f, 1}, {0, -80}, {760, 130})),
            std::string(texts[textkeys::pauseTitle]), style::titleSize, style::white);
    struct Entry {
        const char* name;
        TextKey label;
        engine::Color color;
        void (VrelPauseMenu::*action)();
    };
    const Entry entries[] = {
        {"Resume", textkeys::pauseResume, style::go, &VrelPauseMenu::Resume},
        {"Settings", textkeys::pauseSettings, style::switchOff, &VrelPauseMenu::OpenSettings},
        {"Restart", textkeys::pauseRestart, style::retry, &VrelPauseMenu::RestartLevel},
        {"Quit", textkeys::pauseQuit, style::danger, &VrelPauseMenu::Quit}};
    float y = 250;
    for (const Entry& entry : entries) {
        pillButton(rt, panel, entry.name, Place::at({0.5f, 0.5f}, {0, y}, {600, 140}),
                   std::string(texts[entry.label]), entry.color, sounds.buttonClick,
                   [menuRef, action = entry.action] {
                       if (VrelPauseMenu* m = menuRef.get())
                           (m->*action)();
                   });
        y -= 180;
    }
    menu.setActive(false);
}

} // namespace

void playInterfaceSound(const engine::AudioClip& clip) {
    if (VrelAudioManager* sound = VrelAudioManager::Instance.get(); sound && sound->audioSource)
        sound->PlaySound(clip);
}

ScreenParts buildScreens(engine::Runtime& rt, const HudParts& hud, const InterfaceSounds& sounds,
                         const Texts& texts) {
    engine::Object& canvas = uiCanvas(rt, "ScreensCanvas", 20);
    // The screens, the settings and the pause menu are the interface that goes on over a paused game.
    canvas.setRunsWhilePaused(true);
    auto& ui = canvas.add<VrelUIManager>();
    buildWinScreen(rt, canvas, ui, sounds, texts);
    buildLoseScreen(rt, canvas, ui, sounds, texts);
    buildSettings(rt, canvas, ui, sounds, texts);
    ui.settingsButton = hud.settingsButton;
    for (engine::Object* hidden : hud.hideOnLose)
        ui.hideOnLose.emplace_back(hidden);

    engine::Ref<VrelUIManager> manager(ui);
    engine::Ref<engine::Animator> popupAnimator(ui.settingsPopup->get<engine::Animator>());
    hud.settingsButton->get<engine::Button>()->onClick.push_back(
        [manager, popupAnimator, click = sounds.buttonClick] {
            playInterfaceSound(click);
            manager->OpenSettingsPopup();
            // The popup's animator keeps its last pose while hidden, so each opening replays the intro.
            popupAnimator->play("Intro");
        });
    engine::Object& ratePrompt = buildRatePrompt(rt, canvas, sounds, texts);
    // Last, so it is drawn over every other screen.
    buildPauseMenu(rt, canvas, sounds, texts);
    return {&ratePrompt};
}

} // namespace content
