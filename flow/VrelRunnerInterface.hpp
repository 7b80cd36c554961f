/*
 * Gives other code one display to reach through Instance and to feed through setters. Apart from
 * references to scene parts, it keeps the progress icons it made and the two flash delays, which
 * update() counts down.
 */
#pragma once

#include "engine/Animator.hpp"
#include "engine/Runtime.hpp"
#include "engine/Ui.hpp"

#include <vector>

namespace Vrelmont {

// The runner's head-up display. It decides nothing: every value comes from the fighter, the
// enemies and the track.
class VrelRunnerInterface : public engine::Component {
public:
    inline static engine::Ref<VrelRunnerInterface> Instance;

    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Object> progressIcon;
    // Filled by SetLevel() in the waypoints' child order; UpdateProgress() compares an icon's
    // place in this list with the current waypoint index.
    std::vector<engine::Ref<engine::Object>> progressIcons;
    engine::Ref<engine::Object> playerUI;
    engine::Ref<engine::Animator> playerUIAnimator;
    engine::Ref<engine::Text> playerNameText;
    engine::Ref<engine::Text> playerHealthText;
    // Width of a full bar, shared by player and enemy: half health shows as 150.
    float healthBarSize = 300;
    engine::Ref<engine::UiRect> playerHealthBar;
    engine::Ref<engine::UiRect> playerHealthFlash;
    float playerFlashDelay = 0;
    engine::Ref<engine::Object> enemyUI;
    engine::Ref<engine::Animator> enemyUIAnimator;
    engine::Ref<engine::Text> enemyNameText;
    engine::Ref<engine::Text> enemyHealthText;
    engine::Ref<engine::UiRect> enemyHealthBar;
    engine::Ref<engine::UiRect> enemyHealthFlash;
    float enemyFlashDelay = 0;
    engine::Ref<engine::Animator> hurtEffect;
    engine::Ref<engine::Text> powerText;
    engine::Ref<engine::Text> weaponText;
    // The labels' text, the number in place of "{}".
    std::string powerLabel = "{}";
    std::string weaponLabel = "{}";
    engine::Ref<engine::Object> hitDamageEffect;
    engine::Ref<engine::Text> coinText;

    // Has to come before the two progress calls, which have no icons to mark until it has run.
    void SetLevel(int setValue);
    void UpdateProgress();
    void WinProgress();
    void SetPlayerName(const std::string& setValue);
    // `healthMax` is a divisor here and in SetEnemyHealth(), so it must not be 0.
    void SetPlayerHealth(float setValue, float healthMax, bool isHurt);
    void SetEnemyName(const std::string& setValue);
    // Unlike the player's, this number is not rounded, and no animation is played.
    void SetEnemyHealth(float setValue, float healthMax);
    void SetPower(int setValue);
    void SetWeapon(int setValue);
    void HitDamageEffect(int damage, float force);

protected:
    void awake() override;
    void update() override;
};

} // namespace Vrelmont
