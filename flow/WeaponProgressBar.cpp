#include "flow/WeaponProgressBar.hpp"

#include "engine/Singleton.hpp"
#include "engine/TextFormat.hpp"
#include "feedback/EventManager.hpp"
#include "flow/FlowGates.hpp"
#include "flow/LevelController.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Interface pieces are placed by their rectangles, so for them the scene-space x is the rectangle's
// offset (the bar's three pieces share one parent and one anchor); other objects use the world x.
float sceneX(const engine::Object& piece) {
    if (const auto* rect = piece.get<engine::UiRect>())
        return rect->anchoredPosition.x;
    return piece.transform.position().x;
}

void placeAtX(engine::Object& piece, const engine::Object& origin, float offset) {
    if (auto* rect = piece.get<engine::UiRect>()) {
        rect->anchoredPosition = origin.get<engine::UiRect>()->anchoredPosition + engine::Vec2(offset, 0);
        return;
    }
    piece.transform.setPosition(origin.transform.position() + engine::Vec3(offset, 0, 0));
}

} // namespace

void WeaponProgressBar::awake() {
    if (!engine::claimSingleton(Instance, *this)) {
        runtime().destroy(object());
        return;
    }
    runtime().keepAcrossLoads(object());
}

void WeaponProgressBar::start() {
    animator = object().getInChildren<engine::Animator>(true);
    deltaX = sceneX(*fillEnd) - sceneX(*fillStart);
    currentValue = value;
}

bool WeaponProgressBar::IsFull() const {
    return std::fabs(currentValue - 1) < 0.01f;
}

void WeaponProgressBar::update() {
    if (std::fabs(currentValue - value) > 0.01f) {
        // The time before this frame's step: the first frame of a new target still shows its start.
        float t = duration > 0 ? std::clamp(timeElapsed / duration, 0.0f, 1.0f) : 1.0f;
        currentValue = std::lerp(initialValue, value, t);
        timeElapsed += runtime().time().deltaTime;
    } else {
        currentValue = value;
    }
    placeAtX(*fill, *fillStart, currentValue * deltaX);
    if (IsFull() && !isShowingButton) {
        isShowingButton = true;
        animator->play("ShowButton");
        flowgates::showWeaponName();
    }
}

void WeaponProgressBar::SetValue(float newTargetValue) {
    // A full bar keeps its charge until it is reset.
    if (IsFull())
        return;
    value = std::min(newTargetValue, 1.0f);
    initialValue = currentValue;
    timeElapsed = 0;
    if (animator) {
        animator->play("ScaleBar");
        animator->play("ScaleBar1");
    }
}

void WeaponProgressBar::HandleClick() {
    animator->play("ButtonClick");
    flowgates::armFighter();
    if (EventManager::_instance && LevelController::_instance)
        EventManager::_instance->LogUsedWeaponEvent(LevelController::_instance->level);
}

void WeaponProgressBar::ResetProgressBar() {
    initialValue = 0;
    currentValue = 0;
    value = 0;
    timeElapsed = 0;
    isShowingButton = false;
    showIcon(unchosenIcon);
    // A reset can come before the bar's start, when the fighter sets itself up first.
    if (animator)
        animator->play("Intro");
}

void WeaponProgressBar::NameWeapon(std::string_view name) {
    auto icon = std::find_if(iconsByWeapon.begin(), iconsByWeapon.end(),
                             [name](const WeaponIcon& entry) { return entry.weapon == name; });
    const bool known = icon != iconsByWeapon.end();
    if (known && !icon->label.empty())
        weaponText->text = icon->label;
    else
        weaponText->text = name;
    showIcon(known ? icon->sprite : unchosenIcon);
}

void WeaponProgressBar::ShowBlowsLeft(int blows) {
    if (!blowsText)
        return;
    blowsText->object().setActive(blows >= 0);
    if (blows >= 0)
        engine::formatNumber(blowsText->text, blows == 1 ? blowLeftText : blowsLeftText, blows);
}

void WeaponProgressBar::showIcon(const std::string& sprite) {
    if (sprite.empty())
        return;
    for (const engine::Ref<engine::Image>& image : weaponIcons)
        if (image)
            image->sprite = sprite;
}
