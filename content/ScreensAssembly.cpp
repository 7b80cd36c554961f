/*
 * Builds the interface that lies over the game: the win and lose screens, the settings popup and
 * the rating prompt. buildScreens creates the canvas and its VrelUIManager first, then each
 * builder makes its objects hidden and stores them in the manager, except the rating prompt, which
 * is returned to the caller. Button handlers keep references or look up the level, rating and
 * sound objects at the moment of the tap, so the builders' local variables need not outlive the
 * build.
 */
#include "content/FlowParts.hpp"
#include "content/InterfaceStyle.hpp"
#include "content/UiBuilder.hpp"
#include "engine/Animator.hpp"
#include "feedback/VrelAudioManager.hpp"
#include "flow/LevelController.hpp"
#include "flow/RateGame.hpp"
#include "flow/VrelSwitchToggle.hpp"
#include "flow/VrelUIManager.hpp"

namespace content {

namespace {

using Vrelmont::VrelSettings;
using Vrelmont::VrelUIManager;

// A pill button with a label; `onClick` runs after the click sound.
engine::Object& pillButton(engine::Runtime& rt, engine::Object& parent, std::string name, const Place& place,
                           std::string label, engine::Color color, const engine::AudioClip& click,
                           std::function<void()> onClick) {
    engine::Object& node = uiNode(rt, parent, std::move(name), place);
    addImage(node, "ui.panel", color);
    addText(uiNode(rt, node, "Label", Place::fill()), std::move(label), style::headingSize, style::white);
    // The handler outlives this call, so it holds its own copies of the clip and the action.
    node.add<engine::Button>().onClick.push_back([click, onClick = std::move(onClick)] {
        playInterfaceSound(click);
        onClick();
    });
    return node;
}

// A screen over the board's half; `shade` is the opacity of its backdrop.
engine::Object& lowerHalfScreen(engine::Runtime& rt, engine::Object& canvas, std::string name,
                                std::string controller, float shade) {
    // Anchors from 0 to 0.5 in height keep the screen, and the backdrop filling it, to the lower
    // half of the canvas.
    engine::Object& screen = uiNode(rt, canvas, std::move(name), Place::fill({0, 0}, {1, 0.5f}));
    // Only the opacity differs between screens: the win screen passes 0.3, the lose screen the
    // style's own value, which leaves the colour unchanged.
    engine::Color backdrop = style::backdrop;
    backdrop.a = shade;
    addImage(uiNode(rt, screen, "Backdrop", Place::fill()), "", backdrop);
    screen.add<engine::Animator>(std::move(controller));
    screen.setActive(false);
    return screen;
}

void buildWinScreen(engine::Runtime& rt, engine::Object& canvas, VrelUIManager& ui,
                    const InterfaceSounds& sounds) {
    // A light backdrop, so the win effect under the board camera shows through.
    engine::Object& screen = lowerHalfScreen(rt, canvas, "WinScreen", "flow.WinScreen", 0.3f);
    ui.winScreen = screen;
    ui.winScreenAnimator = screen.get<engine::Animator>();
    engine::Object& panel = uiNode(rt, screen, "Panel", Place::at({0.5f, 0.5f}, {0, 20}, {880, 640}));
    addImage(panel, "ui.panel", style::panelSolid);
    addText(uiNode(rt, panel, "Title", Place::at({0.5f, 1}, {0, -60}, {840, 130})), "LEVEL COMPLETE!", 84,
            style::gold);
    engine::Object& stars = uiNode(rt, panel, "Stars", Place::at({0.5f, 0.5f}, {0, 40}, {640, 220}));
    // The middle star is 196 wide against 150 and sits 26 units off the line of the outer two (16
    // against -10), which makes a shallow arch.
    const float sizes[3] = {150, 196, 150};
    const float xs[3] = {-200, 0, 200};
    const float ys[3] = {-10, 16, -10};
    for (int i = 0; i < 3; ++i)
        addImage(uiNode(rt, stars, "Star" + std::to_string(i + 1),
                        Place::at({0.5f, 0.5f}, {xs[i], ys[i]}, {sizes[i], sizes[i]})),
                 "ui.star", style::gold);
    engine::Object& next =
        pillButton(rt, panel, "Continue", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 64}, {480, 132}}, "CONTINUE",
                   style::go, sounds.buttonClick, [] {
                       // The level controller is looked up at each tap, so the button works with
                       // whichever one exists then; with none, only the click sounds.
                       if (LevelController* level = LevelController::_instance.get())
                           level->ContinueToNextLevel();
                   });
    // The button has an active flag of its own: showing the screen does not show it, so it must be
    // activated separately.
    next.setActive(false);
}

void buildLoseScreen(engine::Runtime& rt, engine::Object& canvas, VrelUIManager& ui,
                     const InterfaceSounds& sounds) {
    engine::Object& screen = lowerHalfScreen(rt, canvas, "LoseScreen", "flow.LoseScreen", style::backdrop.a);
    ui.loseScreen = screen;
    ui.loseScreenAnimator = screen.get<engine::Animator>();
    engine::Object& panel = uiNode(rt, screen, "Panel", Place::at({0.5f, 0.5f}, {0, 20}, {880, 640}));
    addImage(panel, "ui.panel", style::panelSolid);
    addText(uiNode(rt, panel, "Title", Place::at({0.5f, 1}, {0, -60}, {840, 130})), "DEFEATED",
            style::titleSize, style::retry);
    addImage(uiNode(rt, panel, "Skull", Place::at({0.5f, 0.5f}, {0, 40}, {200, 200})), "ui.skull",
             style::softWhite);
    engine::Object& retry =
        pillButton(rt, panel, "Retry", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 64}, {480, 132}}, "TRY AGAIN",
                   style::retry, sounds.buttonClick, [] {
                       if (LevelController* level = LevelController::_instance.get())
                           level->RetryLevel();
                   });
    retry.setActive(false);
}

// An on/off switch: a grey track with its knob on the left, under a green tint with the knob on
// the right; the tint's opacity is the switch's state.
void settingSwitch(engine::Runtime& rt, engine::Object& popup, std::string name, float y, std::string label,
                   VrelSettings::Setting setting, const engine::AudioClip& click) {
    engine::Object& row = uiNode(rt, popup, std::move(name), Place::at({0.5f, 0.5f}, {0, y}, {680, 130}));
    // The label spans 0.6 of the 680-wide row, 408 units, which leaves 272 for the 200-wide
    // switch.
    addText(uiNode(rt, row, "Label", {{0, 0}, {0.6f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}), std::move(label),
            style::labelSize, style::white, engine::TextAlign::Left);
    engine::Object& control = uiNode(rt, row, "Switch", Place::at({1, 0.5f}, {0, 0}, {200, 100}));
    addImage(uiNode(rt, control, "Track", Place::fill()), "ui.panel", style::switchOff);
    // An 80-unit knob in a 100-unit track leaves 10 above and below, so the side offset of 10
    // gives an even margin; KnobOn mirrors it with -10.
    addImage(uiNode(rt, control, "KnobOff", Place::at({0, 0.5f}, {10, 0}, {80, 80})), "ui.circle",
             style::softWhite);
    engine::Object& tint = uiNode(rt, control, "Tint", Place::fill());
    // One group over TrackOn and KnobOn lets a single opacity fade both: at 0 the grey track and
    // left knob show, at 1 the green track and right knob cover them.
    auto& tintGroup = tint.add<engine::CanvasGroup>();
    addImage(uiNode(rt, tint, "TrackOn", Place::fill()), "ui.panel", style::go);
    addImage(uiNode(rt, tint, "KnobOn", Place::at({1, 0.5f}, {-10, 0}, {80, 80})), "ui.circle", style::white);
    auto& slider = control.add<engine::Slider>();
    auto& toggle = control.add<Vrelmont::VrelSwitchToggle>();
    toggle.setting = setting;
    toggle.tintCanvasGroup = tintGroup;
    // The slider and the toggle share one object, so the toggle exists as long as the slider can
    // call this. The click is asked for before Set runs, while the previous setting still applies.
    slider.onValueChanged.push_back(
        [switchRef = engine::Ref<Vrelmont::VrelSwitchToggle>(toggle), click](float value) {
            playInterfaceSound(click);
            switchRef->Set(value);
        });
}

// Backdrop and popup are siblings, not parent and child, so each is activated by itself and the
// manager needs a reference to both.
void buildSettings(engine::Runtime& rt, engine::Object& canvas, VrelUIManager& ui,
                   const InterfaceSounds& sounds) {
    engine::Ref<VrelUIManager> manager(ui);
    engine::Object& backdrop = uiNode(rt, canvas, "SettingsBackdrop", Place::fill());
    addImage(backdrop, "", style::backdrop);
    // A tap beside the popup closes it, and the board never sees it.
    backdrop.add<engine::Button>().onClick.push_back([manager] { manager->CloseSettingsPopup(); });
    backdrop.setActive(false);
    ui.settingsPopupBG = backdrop;

    engine::Object& popup = uiNode(rt, canvas, "SettingsPopup", Place::at({0.5f, 0.5f}, {0, 0}, {840, 760}));
    popup.add<engine::CanvasGroup>();
    addImage(popup, "ui.panel", style::panelSolid);
    // buildScreens reads this animator back from the popup to replay its Intro, so it has to stay
    // on this object.
    popup.add<engine::Animator>("flow.Popup");
    addText(uiNode(rt, popup, "Title", Place::at({0.5f, 1}, {0, -56}, {760, 110})), "SETTINGS",
            style::headingSize, style::white);
    // The rows are 130 high and placed 160 apart (110 and -50), so 30 units separate them.
    settingSwitch(rt, popup, "Sound", 110, "SOUND", VrelSettings::SoundFX, sounds.buttonClick);
    settingSwitch(rt, popup, "Vibrations", -50, "VIBRATION", VrelSettings::Vibrations, sounds.buttonClick);
    pillButton(rt, popup, "Done", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 56}, {420, 124}}, "DONE", style::go,
               sounds.buttonClick, [manager] { manager->CloseSettingsPopup(); });
    popup.setActive(false);
    ui.settingsPopup = popup;
}

// The whole prompt hangs under one object, so hiding that object hides backdrop, panel and buttons
// together.
engine::Object& buildRatePrompt(engine::Runtime& rt, engine::Object& canvas, const InterfaceSounds& sounds) {
    engine::Object& prompt = uiNode(rt, canvas, "RatePrompt", Place::fill());
    engine::Ref<engine::Object> promptRef(prompt);
    auto hide = [promptRef] { promptRef->setActive(false); };
    engine::Object& backdrop = uiNode(rt, prompt, "Backdrop", Place::fill());
    addImage(backdrop, "", style::backdrop);
    backdrop.add<engine::Button>().onClick.push_back(hide);
    engine::Object& panel = uiNode(rt, prompt, "Panel", Place::at({0.5f, 0.5f}, {0, 0}, {880, 800}));
    addImage(panel, "ui.panel", style::panelSolid);
    addText(uiNode(rt, panel, "Title", Place::at({0.5f, 1}, {0, -60}, {840, 110})), "ENJOYING VREL?", 76,
            style::white);
    engine::Object& stars = uiNode(rt, panel, "Stars", Place::at({0.5f, 0.5f}, {0, 110}, {700, 130}));
    // Five stars at -260, -130, 0, 130 and 260: a step of 130 less a width of 116 leaves gaps of
    // 14, and the whole 636 fits the 700-wide row.
    for (int i = 0; i < 5; ++i)
        addImage(uiNode(rt, stars, "Star" + std::to_string(i + 1),
                        Place::at({0.5f, 0.5f}, {-260.0f + 130.0f * i, 0}, {116, 116})),
                 "ui.star", style::gold);
    addText(uiNode(rt, panel, "Message", Place::at({0.5f, 0.5f}, {0, -20}, {800, 80})),
            "Tell us with a rating!", style::smallSize, style::softWhite);
    pillButton(rt, panel, "Rate", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 170}, {480, 128}}, "RATE US",
               style::go, sounds.buttonClick, [] {
                   if (RateGame* rate = RateGame::Instance.get())
                       rate->RateUs();
               });
    // Starts 50 above the panel's bottom edge and is 96 high, so it ends at 146, 24 below the Rate
    // button at 170.
    engine::Object& later = uiNode(rt, panel, "Later", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {360, 96}});
    addText(later, "NOT NOW", style::smallSize, style::softWhite);
    later.add<engine::Button>().onClick.push_back([hide, click = sounds.buttonClick] {
        playInterfaceSound(click);
        hide();
    });
    prompt.add<engine::Animator>("flow.RatePrompt");
    prompt.setActive(false);
    return prompt;
}

} // namespace

// Without a sound manager, or while it has no audio source, the call does nothing, so the handlers
// can call it unconditionally.
void playInterfaceSound(const engine::AudioClip& clip) {
    if (VrelAudioManager* sound = VrelAudioManager::Instance.get(); sound && sound->audioSource)
        sound->PlaySound(clip);
}

// Needs hud.settingsButton to be set and to carry a Button, since both are used without a check.
ScreenParts buildScreens(engine::Runtime& rt, const HudParts& hud, const InterfaceSounds& sounds) {
    engine::Object& canvas = uiCanvas(rt, "ScreensCanvas", 20);
    auto& ui = canvas.add<VrelUIManager>();
    buildWinScreen(rt, canvas, ui, sounds);
    buildLoseScreen(rt, canvas, ui, sounds);
    // This has to come before the popup's animator is fetched below, because it is what fills
    // ui.settingsPopup.
    buildSettings(rt, canvas, ui, sounds);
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
    return {&buildRatePrompt(rt, canvas, sounds)};
}

} // namespace content
