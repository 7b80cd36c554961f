/*
 * Builds the HUD canvas in code and hands its pieces to VrelRunnerInterface, which sits on the
 * node covering the upper half of the screen. buildHud creates the nodes from top to bottom of the
 * tree and stores the texts, bars and animators in that component as it goes. Small helpers make
 * the parts that repeat or need extra setup. The caller gets back the settings button, still
 * without an action, and the nodes to hide on a loss.
 */
#include "content/FlowParts.hpp"
#include "content/InterfaceStyle.hpp"
#include "content/TextKeys.hpp"
#include "content/UiBuilder.hpp"
#include "engine/Animator.hpp"
#include "engine/TextFormat.hpp"
#include "flow/RowLayout.hpp"
#include "flow/VrelRunnerInterface.hpp"
#include "runner/VrelFlyOff.hpp"

namespace content {

namespace {

using Vrelmont::VrelRunnerInterface;

// The panels are 460 wide and the bar starts 28 from the left, so 460 - 2 * 28 = 404 leaves the
// same gap on the right.
constexpr float healthBarWidth = 404;
constexpr float panelHeight = 150;
// Shared by the level label, the coin counter and the settings button; the progress row and the
// enemy panel are offset by it, so they move along when it changes.
constexpr float chipHeight = 92;

// A name, a health number and a health bar with its trailing flash, on a panel.
struct HealthPanel {
    engine::Object* root;
    engine::Text* name;
    engine::Text* health;
    engine::UiRect* bar;
    engine::UiRect* flash;
};

// Builds the panel without binding it: the caller copies the returned pointers into the player or
// enemy fields. The health number starts empty.
HealthPanel healthPanel(engine::Runtime& rt, engine::Object& parent, std::string name, const Place& place,
                        std::string title, engine::Color barColor) {
    engine::Object& root = uiNode(rt, parent, std::move(name), place);
    root.add<engine::CanvasGroup>();
    addImage(root, "ui.panel", style::panel);
    engine::Object& nameNode = uiNode(rt, root, "Name", {{0, 1}, {0, 1}, {0, 1}, {28, -16}, {260, 56}});
    engine::Text& nameText =
        addText(nameNode, std::move(title), style::smallSize, style::softWhite, engine::TextAlign::Left);
    engine::Object& healthNode = uiNode(rt, root, "Health", {{1, 1}, {1, 1}, {1, 1}, {-28, -10}, {180, 64}});
    engine::Text& healthText =
        addText(healthNode, "", style::labelSize, style::white, engine::TextAlign::Right);
    engine::Object& barNode =
        uiNode(rt, root, "HealthBar", {{0, 0}, {0, 0}, {0, 0}, {28, 24}, {healthBarWidth, 40}});
    addImage(barNode, "ui.bar", style::track);
    // Pinned to the middle of the track's left edge, so a change of width moves only the right end
    // of the bar.
    const Place inBar{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {healthBarWidth, 40}};
    // Flash and Bar take the same place and overlap fully, so their order as children matters;
    // keep Flash first.
    engine::Object& flash = uiNode(rt, barNode, "Flash", inBar);
    addImage(flash, "ui.bar", style::healthFlash);
    engine::Object& bar = uiNode(rt, barNode, "Bar", inBar);
    addImage(bar, "ui.bar", barColor);
    // Values follow the field order of HealthPanel, where bar precedes flash, the reverse of the
    // order they were created in. Both are UiRect pointers, so a swap would compile unnoticed.
    return {&root, &nameText, &healthText, bar.get<engine::UiRect>(), flash.get<engine::UiRect>()};
}

// Makes a row with a single icon and returns that icon rather than the row; buildHud gets back to
// the row through parent(). The Complete and Current images start disabled, so at first only the
// plain one shows.
engine::Object& progressRow(engine::Runtime& rt, engine::Object& top, float y) {
    engine::Object& row = uiNode(rt, top, "Progress", Place::at({0.5f, 1}, {0, y}, {760, 80}));
    row.add<RowLayout>().spacing = 18;
    engine::Object& icon = uiNode(rt, row, "Icon", Place::at({0.5f, 0.5f}, {0, 0}, {64, 64}));
    addImage(icon, "ui.progressPlain", style::iconPlain);
    addImage(uiNode(rt, icon, "Complete", Place::fill()), "ui.progressComplete", style::iconComplete)
        .setEnabled(false);
    addImage(uiNode(rt, icon, "Current", Place::fill({0, 0}, {1, 1}, -10)), "ui.progressCurrent",
             style::iconCurrent)
        .setEnabled(false);
    return icon;
}

// A number that fades before it would come down across the power panel.
engine::Object& damageNumber(engine::Runtime& rt, engine::Object& hud, engine::Object& powerPanel) {
    engine::Object& number =
        uiNode(rt, hud, "HitDamageEffect", Place::at({0.5f, 0.5f}, {110, 60}, {240, 110}));
    engine::Text& text = addText(number, "0", 92, style::white);
    auto& flyOff = number.add<Vrelmont::VrelFlyOff>();
    flyOff.text = text;
    // The power panel has to exist before the number is made, hence the call near the end of
    // buildHud.
    flyOff.keepClearOf = powerPanel;
    flyOff.colors = {
        {1, 1, 1, 1}, {1, 0.88f, 0.4f, 1}, {1, 0.65f, 0.2f, 1}, {1, 0.36f, 0.22f, 1}, {1, 0.18f, 0.48f, 1}};
    // Stays inactive, so the placeholder "0" is not seen on the HUD.
    number.setActive(false);
    return number;
}

} // namespace

HudParts buildHud(engine::Runtime& rt, SceneParts& parts) {
    const Texts& texts = *parts.texts;
    engine::Object& canvas = uiCanvas(rt, "HudCanvas", 0);
    parts.hudCanvas = &canvas;
    engine::Object& top = uiNode(rt, canvas, "TopHalf", Place::fill({0, 0.5f}, {1, 1}));
    // The HUD lives over the runner's view, and its damage numbers fall out of that view rather
    // than across the board below it.
    auto& hud = top.add<VrelRunnerInterface>();
    top.add<engine::RectMask>();

    // Covers the whole upper half, but starts with alpha 0 and takes no raycasts, so it neither
    // shows nor blocks the buttons beneath it.
    engine::Object& hurt = uiNode(rt, top, "HurtEffect", Place::fill());
    addImage(hurt, "", {0.92f, 0.12f, 0.16f, 0}).raycastTarget = false;
    hud.hurtEffect = hurt.add<engine::Animator>("flow.HurtEffect");

    engine::Object& level =
        uiNode(rt, top, "LevelLabel", Place::at({0.5f, 1}, {0, -style::topMargin}, {420, chipHeight}));
    addImage(level, "ui.panel", style::panel);
    hud.levelText = addText(uiNode(rt, level, "Text", Place::fill()), "", style::headingSize, style::white);

    // Starts 18 below the level label: down the top margin, then the label's 92, then the gap.
    hud.progressIcon = progressRow(rt, top, -style::topMargin - chipHeight - 18);

    engine::Object& coins =
        uiNode(rt, top, "Coins", Place::at({1, 1}, {-style::margin, -style::topMargin}, {236, chipHeight}));
    addImage(coins, "ui.panel", style::panel);
    addImage(uiNode(rt, coins, "Icon", Place::at({0, 0.5f}, {14, 0}, {66, 66})), "ui.coin", style::gold);
    // The text stretches with the chip but is 100 narrower and shifted right by 38. It therefore
    // starts 38 + 50 = 88 from the left, clear of the icon that ends at 14 + 66 = 80, and stops 12
    // short of the right edge.
    hud.coinText = addText(uiNode(rt, coins, "Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {38, 0}, {-100, 0}}), "",
                           style::labelSize, style::white);

    engine::Object& settings = uiNode(
        rt, top, "Settings", Place::at({0, 1}, {style::margin, -style::topMargin}, {chipHeight, chipHeight}));
    addImage(settings, "ui.circle", style::panel);
    addImage(uiNode(rt, settings, "Gear", Place::fill({0, 0}, {1, 1}, 16)), "ui.gear", style::softWhite);
    // Only the button is added here; buildScreens connects it through HudParts.
    settings.add<engine::Button>();

    HealthPanel player = healthPanel(rt, top, "PlayerPanel",
                                     Place::at({0, 0}, {style::margin, style::margin}, {460, panelHeight}),
                                     std::string(texts[textkeys::hudPlayer]), style::health);
    hud.playerUI = player.root;
    hud.playerUIAnimator = player.root->add<engine::Animator>("flow.PlayerPanel");
    hud.playerNameText = player.name;
    hud.playerHealthText = player.health;
    hud.playerHealthBar = player.bar;
    hud.playerHealthFlash = player.flash;
    // Tells the interface how wide a full bar is. Both panels are built with this same constant,
    // so one value serves both.
    hud.healthBarSize = healthBarWidth;

    HealthPanel enemy = healthPanel(
        rt, top, "EnemyPanel",
        Place::at({1, 1}, {-style::margin, -style::topMargin - chipHeight - 24}, {460, panelHeight}),
        std::string(texts[textkeys::hudEnemy]), style::enemyHealth);
    hud.enemyUI = enemy.root;
    hud.enemyUIAnimator = enemy.root->add<engine::Animator>("flow.EnemyPanel");
    hud.enemyNameText = enemy.name;
    hud.enemyHealthText = enemy.health;
    hud.enemyHealthBar = enemy.bar;
    hud.enemyHealthFlash = enemy.flash;

    engine::Object& power =
        uiNode(rt, top, "Power", Place::at({1, 0}, {-style::margin, style::margin}, {340, 88}));
    addImage(power, "ui.panel", style::panel);
    hud.powerLabel = texts[textkeys::hudPower];
    hud.weaponLabel = texts[textkeys::hudWeapon];
    hud.powerText = addText(uiNode(rt, power, "Text", Place::fill()), "", style::labelSize, style::gold);
    // Writes the label with a 0 at once, so the panel is not blank before the first power update.
    engine::formatNumber(hud.powerText->text, hud.powerLabel, 0);

    // Nothing in the game writes the weapon label, so it starts empty and shows nothing.
    engine::Object& weapon =
        uiNode(rt, top, "Weapon", Place::at({1, 0}, {-style::margin, style::margin + 100}, {340, 60}));
    hud.weaponText = addText(weapon, "", style::smallSize, style::softWhite, engine::TextAlign::Right);

    hud.hitDamageEffect = damageNumber(rt, top, power);

    // The second member is hideOnLose: settings button, power panel, weapon label and the whole
    // progress row. Health panels, level and coins are not in it.
    return {&settings, {&settings, &power, &weapon, hud.progressIcon->parent()}};
}

} // namespace content
