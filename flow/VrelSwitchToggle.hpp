#pragma once

#include "engine/Runtime.hpp"
#include "engine/Ui.hpp"
#include "flow/VrelSettings.hpp"

namespace Vrelmont {

// One on/off switch of the settings popup: saves its setting, applies it at once and fades its
// tint toward the new state.
class VrelSwitchToggle : public engine::Component {
public:
    VrelSettings::Setting setting = VrelSettings::SoundFX;
    engine::Ref<engine::CanvasGroup> tintCanvasGroup;
    engine::Ref<engine::Slider> slider;
    float tintAlpha = 0;
    float timeElapsed = 0;
    float lerpDuration = 0.2f;

    // Bound to the slider's value change. Also reports the new state to analytics.
    void Set(float newValue);

protected:
    // Shows the saved setting without a fade; loading it is not a change, so nothing is saved or sent.
    void awake() override;
    // The fade always runs over the full range from the last change: a change in mid-fade restarts
    // from the far end.
    void update() override;
};

} // namespace Vrelmont
