#pragma once

#include "engine/Animator.hpp"
#include "engine/Runtime.hpp"
#include "engine/Ui.hpp"

#include <string>

namespace Vrelmont {

// The small floating label over each enemy: name, health number and a health bar with a trailing
// flash, turned toward the main camera every frame.
class VrelCharacterUI : public engine::Component {
public:
    engine::Ref<engine::Object> thisTranform;
    engine::Ref<engine::Object> mainCamera;
    engine::Ref<engine::Object> enemyUI;
    engine::Ref<engine::Animator> enemyUIAnimator;
    engine::Ref<engine::Text> enemyNameText;
    engine::Ref<engine::Text> enemyHealthText;
    float healthBarSize = 300;
    engine::Ref<engine::UiRect> enemyHealthBar;
    engine::Ref<engine::UiRect> enemyHealthFlash;
    float enemyFlashDelay = 0;

    VrelCharacterUI() = default;
    VrelCharacterUI(const VrelCharacterUI&) = default;
    std::unique_ptr<engine::Component> clone() const override {
        return std::make_unique<VrelCharacterUI>(*this);
    }
    void remapRefs(const engine::CloneMap& map) override;

    void SetName(const std::string& setValue);
    // Plays "Bounce" on every call, not only on damage, and "Outro" at 0 health.
    void SetHealth(float setValue, float healthMax);

protected:
    void start() override;
    void update() override;
};

} // namespace Vrelmont
