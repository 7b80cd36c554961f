#pragma once

#include "engine/Animator.hpp"
#include "engine/Runtime.hpp"
#include "engine/Ui.hpp"

#include <string>
#include <string_view>
#include <vector>

// The weapon charge bar: fights fill it; when full, its button arms the fighter.
class WeaponProgressBar : public engine::Component {
public:
    inline static engine::Ref<WeaponProgressBar> Instance;

    float value = 0;
    float duration = 0.2f;
    engine::Ref<engine::Object> fill, fillStart, fillEnd;
    engine::Ref<engine::Object> activateButton;
    float initialValue = 0;
    float currentValue = 0;
    float deltaX = 0;
    float timeElapsed = 0;
    engine::Ref<engine::Animator> animator;
    bool isShowingButton = false;
    engine::Ref<engine::Text> weaponText;

    // The icon each weapon is drawn with, and the one shown while no weapon is drawn for the charge.
    struct WeaponIcon {
        std::string weapon;
        std::string sprite;
        std::string label; // what the button says for it; empty: the weapon's name
    };
    std::vector<WeaponIcon> iconsByWeapon;
    std::string unchosenIcon;
    // The images that show the drawn weapon's icon (the badge, the button).
    std::vector<engine::Ref<engine::Image>> weaponIcons;
    // The blows left with the weapon in hand; its object is shown only while one is. It reads
    // `blowLeftText` for one blow and `blowsLeftText` otherwise, the count in place of "{}".
    engine::Ref<engine::Text> blowsText;
    std::string blowLeftText = "{}";
    std::string blowsLeftText = "{}";

    bool IsFull() const;
    void SetValue(float newTargetValue);
    void AddValue(float addedValue) { SetValue(value + addedValue); }
    void HandleClick();
    void ResetProgressBar();
    // Writes the name of the weapon drawn for this charge and shows its icon; a weapon without an
    // icon of its own keeps the unchosen one.
    void NameWeapon(std::string_view name);
    // The blows left with the weapon in hand, counting down to 0; below 0 there is none in hand and
    // the counter hides.
    void ShowBlowsLeft(int blows);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void showIcon(const std::string& sprite);
};
