#pragma once

#include "engine/Animator.hpp"
#include "engine/Runtime.hpp"
#include "engine/Ui.hpp"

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

    bool IsFull() const;
    void SetValue(float newTargetValue);
    void AddValue(float addedValue) { SetValue(value + addedValue); }
    void HandleClick();
    void ResetProgressBar();

protected:
    void awake() override;
    void start() override;
    void update() override;
};
