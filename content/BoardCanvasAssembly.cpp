#include "board/BlockKind.hpp"
#include "content/FlowParts.hpp"
#include "content/FlowTuning.hpp"
#include "content/InterfaceStyle.hpp"
#include "content/UiBuilder.hpp"
#include "content/WeaponLooks.hpp"
#include "engine/Animation.hpp"
#include "engine/Animator.hpp"
#include "engine/Camera.hpp"
#include "engine/Render.hpp"
#include "flow/OnboardingManager.hpp"
#include "flow/WeaponProgressBar.hpp"

#include <array>
#include <string>

namespace content {

namespace {

using engine::Vec2;

constexpr float stripHeight = 88;
constexpr float canvasWidth = 1080;
constexpr int columns = 5;

// The weapon bar's frame, in the strip: room on the left for the badge.
constexpr float frameLeft = 120;
constexpr float frameRight = 24;
constexpr float frameHeight = 56;
constexpr float frameBorder = 5;
constexpr float innerWidth = canvasWidth - frameLeft - frameRight - 2 * frameBorder;
// Each blow that lands adds a tenth of a charge; the ticks count them.
constexpr int chargeSteps = 10;

// The charge bar: a framed track across the strip whose fill slides in from the track's left edge
// (the track masks what is not yet charged). The badge and the button show the weapon drawn for the
// charge; while it is in hand the track counts its blows down.
void buildWeaponBar(engine::Runtime& rt, engine::Object& canvas, const InterfaceSounds& sounds,
                    const Texts& texts) {
    engine::Object& root =
        uiNode(rt, canvas, "WeaponBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, stripHeight}});
    auto& bar = root.add<WeaponProgressBar>();
    root.add<engine::Animator>("flow.WeaponBar");
    addImage(uiNode(rt, root, "Strip", Place::fill()), "", style::track);

    engine::Object& frame = uiNode(rt, root, "Frame",
                                   {{0, 0.5f},
                                    {1, 0.5f},
                                    {0.5f, 0.5f},
                                    {(frameLeft - frameRight) / 2, 0},
                                    {-(frameLeft + frameRight), frameHeight}});
    addImage(frame, "ui.bar", style::barFrame);
    engine::Object& inner = uiNode(rt, frame, "Inner", Place::fill({0, 0}, {1, 1}, frameBorder));
    addImage(inner, "ui.bar", style::barTrack);
    inner.add<engine::RectMask>();
    const Place fromLeft{{0, 0}, {0, 1}, {1, 0.5f}, {0, 0}, {innerWidth, 0}};
    engine::Object& fill = uiNode(rt, inner, "Fill", fromLeft);
    addImage(fill, "ui.bar", style::charge);
    engine::Object& start = uiNode(rt, inner, "FillStart",
                                   {fromLeft.anchorMin, fromLeft.anchorMax, fromLeft.pivot, {0, 0}, {0, 0}});
    engine::Object& end =
        uiNode(rt, inner, "FillEnd",
               {fromLeft.anchorMin, fromLeft.anchorMax, fromLeft.pivot, {innerWidth, 0}, {0, 0}});
    for (int step = 1; step < chargeSteps; ++step) {
        const float x = innerWidth * static_cast<float>(step) / chargeSteps;
        addImage(uiNode(rt, inner, "Tick" + std::to_string(step), Place::at({0, 0.5f}, {x, 0}, {4, 26})), "",
                 style::barTick)
            .raycastTarget = false;
    }
    engine::Object& blows = uiNode(rt, inner, "Blows", Place::fill());
    bar.blowsText = addText(blows, "", style::smallSize, style::panelSolid);
    blows.setActive(false);

    engine::Object& badge = uiNode(rt, root, "Badge", Place::at({0, 0.5f}, {22, 0}, {80, 80}));
    addImage(badge, "ui.circle", style::gold);
    addImage(uiNode(rt, badge, "Disc", Place::fill({0, 0}, {1, 1}, 4)), "ui.circle", style::panelSolid);
    engine::Image& badgeIcon = addImage(uiNode(rt, badge, "Icon", Place::fill({0, 0}, {1, 1}, 14)),
                                        std::string(unchosenWeaponIcon), style::gold);

    const Place belowStrip{{0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -4}, {540, 96}};
    engine::Object& button = uiNode(rt, root, "Button", belowStrip);
    addImage(button, "ui.panel", style::charge);
    engine::Image& buttonIcon = addImage(uiNode(rt, button, "Icon", Place::at({0, 0.5f}, {18, 0}, {76, 76})),
                                         std::string(unchosenWeaponIcon), style::white);
    engine::Text& name =
        addText(uiNode(rt, button, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-120, 0}}), "",
                style::labelSize, style::white);
    engine::Ref<WeaponProgressBar> barRef(bar);
    button.add<engine::Button>().onClick.push_back([barRef, ready = sounds.weaponReady] {
        playInterfaceSound(ready);
        barRef->HandleClick();
    });
    button.setActive(false);
    // The button itself goes at the first press ("ButtonClick" hides it at once); this copy plays
    // the press, so a second tap finds nothing to press.
    engine::Object& ghost = uiNode(rt, root, "ButtonGhost", belowStrip);
    ghost.add<engine::CanvasGroup>();
    addImage(ghost, "ui.panel", style::charge);
    ghost.setActive(false);

    bar.fill = fill;
    bar.fillStart = start;
    bar.fillEnd = end;
    bar.activateButton = button;
    bar.weaponText = name;
    for (const WeaponLook& look : weaponLooks)
        bar.iconsByWeapon.push_back(
            {std::string(look.name), std::string(look.icon), std::string(texts[look.label])});
    bar.blowLeftText = texts[textkeys::weaponBlowLeft];
    bar.blowsLeftText = texts[textkeys::weaponBlowsLeft];
    bar.unchosenIcon = unchosenWeaponIcon;
    bar.weaponIcons = {&badgeIcon, &buttonIcon};
}

engine::Object& hint(engine::Runtime& rt, engine::Object& tutorial, std::string name, std::string message) {
    engine::Object& root = uiNode(rt, tutorial, std::move(name), Place::fill());
    engine::Object& start = uiNode(rt, root, "Start", Place::at({0, 0}, {0, 0}, {150, 150}));
    start.get<engine::UiRect>()->pivot = {0.5f, 0.5f};
    addImage(start, "ui.progressCurrent", style::white).raycastTarget = false;
    engine::Object& target = uiNode(rt, root, "Target", Place::at({0, 0}, {0, 0}, {150, 150}));
    target.get<engine::UiRect>()->pivot = {0.5f, 0.5f};
    addImage(target, "ui.progressCurrent", style::gold).raycastTarget = false;
    // The fingertip of the pointer art sits near its top left; the pivot puts it on the cell.
    engine::Object& hand = uiNode(rt, root, "Hand", Place::at({0, 0}, {0, 0}, {170, 170}));
    hand.get<engine::UiRect>()->pivot = {0.44f, 0.95f};
    addImage(hand, "ui.pointer", style::white).raycastTarget = false;
    // A band across the top that covers the whole weapon strip, badge included.
    engine::Object& banner =
        uiNode(rt, root, "Message", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, stripHeight + 24}});
    addImage(banner, "", style::panelSolid).raycastTarget = false;
    addText(uiNode(rt, banner, "Text", Place::fill()), std::move(message), style::labelSize, style::white);
    root.add<engine::Animation>("flow.hintHand");
    root.setActive(false);
    return root;
}

// The second lesson's words for each kind its chain may be made of, at the kinds' values.
std::array<std::string, BlockKind::kindCount> secondLessonWords(const Texts& texts) {
    std::array<std::string, BlockKind::kindCount> words;
    words[BlockKind::Fist] = texts[textkeys::tutorialSecondFists];
    words[BlockKind::FistDown] = texts[textkeys::tutorialSecondDownwardFists];
    words[BlockKind::Heart] = texts[textkeys::tutorialSecondHearts];
    words[BlockKind::Kick] = texts[textkeys::tutorialSecondKicks];
    return words;
}

void buildTutorial(engine::Runtime& rt, engine::Object& canvas, const Texts& texts) {
    engine::Object& root = uiNode(rt, canvas, "Tutorial", Place::fill());
    auto& tutorial = root.add<OnboardingManager>();
    tutorial.P1 = hint(rt, root, "P1", std::string(texts[textkeys::tutorialFirst]));
    tutorial.P2 = hint(rt, root, "P2", std::string(texts[textkeys::tutorialSecond]));
    tutorial.P2Text = tutorial.P2->find("Message/Text")->get<engine::Text>();
    tutorial.P2TextByKind = secondLessonWords(texts);
    std::vector<std::string> problems;
    TutorialCells cells = loadTutorialCells(rt.resources(), problems);
    tutorial.toGreyOut1 = std::move(cells.toGreyOut1);
    tutorial.toGreyOut2 = std::move(cells.toGreyOut2);
    for (const std::string& problem : problems)
        rt.log().error(problem);
}

// A cell's centre in the units of a canvas that covers the camera's viewport.
Vec2 cellOnCanvas(const engine::Camera& camera, const engine::Object& board, int cell, Vec2 screenSize) {
    engine::Vec3 local(static_cast<float>(cell % columns), static_cast<float>(cell / columns), 0);
    Vec2 screen = camera.worldToScreen(board.transform.transformPoint(local), screenSize);
    Vec2 origin{camera.viewport.x * screenSize.x, camera.viewport.y * screenSize.y};
    float scale = camera.viewport.width * screenSize.x / canvasWidth;
    return (screen - origin) / scale;
}

void placeHint(engine::Object& hintRoot, const engine::Camera& camera, const engine::Object& board,
               const OnboardingManager::Move& move, Vec2 screenSize) {
    Vec2 from = cellOnCanvas(camera, board, move.beginCell, screenSize);
    hintRoot.find("Start")->get<engine::UiRect>()->anchoredPosition = from;
    engine::Object& hand = *hintRoot.find("Hand");
    auto& handRect = *hand.get<engine::UiRect>();
    handRect.anchoredPosition = from;
    // Below the fingertip the hand would leave the screen: it points down from above instead,
    // turned about the fingertip.
    const bool belowTheEdge = from.y - handRect.pivot.y * handRect.sizeDelta.y < 0;
    hand.transform.setLocalEulerAngles({0, 0, belowTheEdge ? 180.0f : 0.0f});
    hintRoot.find("Target")->get<engine::UiRect>()->anchoredPosition =
        cellOnCanvas(camera, board, move.endCell, screenSize);
}

void addWinEffect(engine::Runtime& rt, engine::Object& gridCamera) {
    engine::Object& effect = rt.create("WinEffect", &gridCamera);
    effect.layer = BoardLayer;
    effect.transform.localPosition = {0, 0.6f, 5};
    auto& sparks = effect.add<engine::ParticleEffect>();
    sparks.effect = "sparks";
    sparks.color = style::gold;
    sparks.loop = true;
    sparks.playOnAwake = true;
    engine::Object& glow = rt.create("Glow", &effect);
    glow.layer = BoardLayer;
    auto& light = glow.add<engine::ParticleEffect>();
    light.effect = "glow";
    light.color = {1, 0.95f, 0.7f, 0.8f};
    light.loop = true;
    light.playOnAwake = true;
    effect.setActive(false);
}

} // namespace

void buildBoardCanvas(engine::Runtime& rt, SceneParts& parts, const InterfaceSounds& sounds) {
    engine::Object& canvas = uiCanvas(rt, "BoardCanvas", 5);
    parts.boardCanvas = &canvas;
    buildWeaponBar(rt, canvas, sounds, *parts.texts);
    buildTutorial(rt, canvas, *parts.texts);
}

void assembleFlowOverBoard(engine::Runtime& rt, SceneParts& parts) {
    if (!parts.gridCamera)
        return;
    addWinEffect(rt, *parts.gridCamera);
    auto* camera = parts.gridCamera->get<engine::Camera>();
    if (!camera)
        return;
    // The kept canvas would otherwise cover the whole screen until the camera reference is handed
    // over a second after the track is built.
    if (parts.boardCanvas)
        parts.boardCanvas->get<engine::Canvas>()->camera = camera;
    if (WeaponProgressBar* kept = WeaponProgressBar::Instance.get())
        if (auto* keptCanvas = kept->object().root()->get<engine::Canvas>())
            keptCanvas->camera = camera;
    if (!parts.boardRoot || !parts.boardCanvas)
        return;
    Vec2 screen = rt.input().screenSize;
    engine::Object& tutorial = *parts.boardCanvas->find("Tutorial");
    placeHint(*tutorial.find("P1"), *camera, *parts.boardRoot, OnboardingManager::moves[0], screen);
    placeHint(*tutorial.find("P2"), *camera, *parts.boardRoot, OnboardingManager::moves[1], screen);
}

} // namespace content
