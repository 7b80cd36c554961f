/*
 * Puts the values handed in by callers into the texts, bars, icons and animators of the display.
 * Progress takes two steps: SetLevel() makes one icon per guarded waypoint, and UpdateProgress()
 * and WinProgress() only mark those icons afresh. The health setters change the bar at once and
 * start a hold, after which update() lets the flash behind it catch up frame by frame.
 */
#include "flow/VrelRunnerInterface.hpp"

#include "engine/Singleton.hpp"
#include "engine/TextFormat.hpp"
#include "flow/FlowGates.hpp"
#include "flow/TrailingFlash.hpp"

#include <charconv>

namespace Vrelmont {

namespace {

// Finds the marker by its child's name and throws when the child or its image is missing, so
// callers get a reference they need not test.
engine::Image& iconImage(const engine::Object& icon, std::string_view child) {
    engine::Object* holder = icon.find(child);
    engine::Image* image = holder ? holder->get<engine::Image>() : nullptr;
    if (!image)
        throw engine::SetupError("progress icon \"" + icon.name + "\" needs an image on its child \"" +
                                 std::string(child) + "\"");
    return *image;
}

void markIcon(const engine::Object& icon, bool complete, bool current) {
    iconImage(icon, "Complete").setEnabled(complete);
    iconImage(icon, "Current").setEnabled(current);
}

// General decimal notation, not rounded: 37.5 shows as 37.5, 40 as 40.
std::string generalDecimal(float value) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float;
    // that fits in 32 characters, so the error code is not examined.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace

void VrelRunnerInterface::awake() {
    if (!engine::claimSingleton(Instance, *this)) {
        runtime().destroy(object());
        return;
    }
    if (enemyUI)
        enemyUI->setActive(false);
}

void VrelRunnerInterface::SetLevel(int) {
    // Icons of an earlier call would stay where they are; there is one call per HUD.
    progressIcons.clear();
    const engine::Object* waypoints = flowgates::trackWaypoints();
    engine::Object& iconTemplate = *progressIcon;
    // Without a track there is nothing to show progress along.
    if (waypoints)
        for (const engine::Object* waypoint : waypoints->children()) {
            if (!flowgates::waypointIsGuarded(*waypoint))
                continue;
            engine::Object& icon =
                runtime().copy(iconTemplate, iconTemplate.parent(), iconTemplate.transform.position(),
                               iconTemplate.transform.rotation());
            progressIcons.emplace_back(icon);
        }
    // Hidden only after the loop, since copies of an already hidden template could start out
    // hidden as well.
    iconTemplate.setActive(false);
    UpdateProgress();
}

void VrelRunnerInterface::UpdateProgress() {
    int w = flowgates::currentWaypointIndex();
    for (std::size_t i = 0; i < progressIcons.size(); ++i) {
        int index = static_cast<int>(i);
        // At waypoint index 3, icons 0 and 1 are complete, icon 2 is current and later ones are
        // unmarked; at index 0 no icon is marked.
        markIcon(*progressIcons[i], index < w - 1, index == w - 1);
    }
}

void VrelRunnerInterface::WinProgress() {
    for (auto& icon : progressIcons)
        markIcon(*icon, true, false);
}

void VrelRunnerInterface::SetPlayerName(const std::string& setValue) {
    playerNameText->text = setValue;
}

void VrelRunnerInterface::SetPlayerHealth(float setValue, float healthMax, bool isHurt) {
    playerHealthText->text = std::to_string(engine::roundHalfEven(setValue));
    // Only a hurt plays the effect and the animation; other calls still set the number, the bar
    // and the flash hold.
    if (isHurt) {
        hurtEffect->play("HurtEffect");
        playerUIAnimator->play(setValue <= 0 ? "Outro" : "Bounce");
    }
    // 45 of 60 health gives three quarters of the full 300, a width of 225.
    playerHealthBar->setWidth(setValue / healthMax * healthBarSize);
    playerFlashDelay = healthFlashHold;
}

void VrelRunnerInterface::SetEnemyName(const std::string& setValue) {
    enemyNameText->text = setValue;
}

void VrelRunnerInterface::SetEnemyHealth(float setValue, float healthMax) {
    enemyHealthText->text = generalDecimal(setValue);
    enemyHealthBar->setWidth(healthBarSize * (setValue / healthMax));
    enemyFlashDelay = healthFlashHold;
}

void VrelRunnerInterface::SetPower(int setValue) {
    engine::formatNumber(powerText->text, powerLabel, setValue);
}

void VrelRunnerInterface::SetWeapon(int setValue) {
    engine::formatNumber(weaponText->text, weaponLabel, setValue);
}

void VrelRunnerInterface::HitDamageEffect(int damage, float force) {
    engine::Object& original = *hitDamageEffect;
    // The numbers are never removed here: they go with the scene.
    engine::Object& number =
        runtime().copy(original, &object(), original.transform.position(), original.transform.rotation());
    // The original may be inactive, so the copy is switched on before it is thrown.
    number.setActive(true);
    flowgates::throwDamageNumber(number, damage, force);
}

void VrelRunnerInterface::update() {
    float dt = runtime().time().deltaTime;
    // The bars are tested here because FollowHealthBar() takes them by reference; it deals with a
    // missing flash itself.
    if (playerHealthBar)
        FollowHealthBar(playerHealthFlash.get(), *playerHealthBar, playerFlashDelay, dt);
    if (enemyHealthBar)
        FollowHealthBar(enemyHealthFlash.get(), *enemyHealthBar, enemyFlashDelay, dt);
}

} // namespace Vrelmont
