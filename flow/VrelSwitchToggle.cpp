/*
 * Ties one settings switch to its saved key: awake() loads the slider, Set() applies, saves and
 * reports a new value, and update() fades the tint toward the slider's side. Set() also resets the
 * fade clock, which update() advances only while a fade is under way.
 */
#include "flow/VrelSwitchToggle.hpp"

#include "feedback/EventManager.hpp"

#include <algorithm>
#include <cmath>

namespace Vrelmont {

namespace {

// The analytics know sound and vibration events only.
void reportChange(VrelSettings::Setting setting, bool isOn) {
    EventManager* events = EventManager::_instance.get();
    if (!events)
        return;
    if (setting == VrelSettings::SoundFX)
        isOn ? events->LogSoundOnEvent() : events->LogSoundOffEvent();
    else if (setting == VrelSettings::Vibrations)
        isOn ? events->LogVibrationOnEvent() : events->LogVibrationOffEvent();
}

} // namespace

void VrelSwitchToggle::awake() {
    slider = object().get<engine::Slider>();
    const SavedKey& key = VrelSettings::KeyOf(setting);
    // Loading the saved value is not a change by the player, so the slider takes it without
    // announcing it.
    slider->setValueWithoutNotify(static_cast<float>(runtime().prefs().getInt(key.name, key.defaultValue)));
    tintAlpha = slider->value();
    // Shown at once: the popup that holds the switch is visible from this frame on.
    if (tintCanvasGroup)
        tintCanvasGroup->alpha = tintAlpha;
}

void VrelSwitchToggle::update() {
    float value = slider->value();
    // A duration of 0 or less gives t = 1, which ends the fade at once and avoids the division.
    float t = lerpDuration > 0 ? std::clamp(timeElapsed / lerpDuration, 0.0f, 1.0f) : 1.0f;
    if (value == 1) {
        if (tintAlpha < 1) {
            // The clock advances after the tint is computed: with a 0.5 s fade and 0.1 s frames
            // the tint runs 0, 0.2, 0.4 and so on until it reaches 1.
            tintAlpha = std::lerp(0.0f, 1.0f, t);
            timeElapsed += runtime().time().deltaTime;
        } else {
            tintAlpha = 1;
        }
    } else if (value == 0) {
        if (tintAlpha > 0) {
            tintAlpha = std::lerp(1.0f, 0.0f, t);
            timeElapsed += runtime().time().deltaTime;
        } else {
            tintAlpha = 0;
        }
    }
    tintCanvasGroup->alpha = tintAlpha;
}

void VrelSwitchToggle::Set(float newValue) {
    // An unknown setting throws here, before anything has changed, so the last branch below can
    // only mean SoundFX.
    std::string_view key = VrelSettings::KeyOf(setting).name;
    if (setting == VrelSettings::Vibrations)
        VrelSettings::VibrationsEnabled = newValue != 0;
    else if (setting == VrelSettings::ReduceFlashing)
        runtime().setFlashingReduced(newValue != 0);
    else
        runtime().audio().setListenerVolume(newValue);
    runtime().prefs().setInt(key, engine::roundHalfEven(newValue));
    timeElapsed = 0;
    reportChange(setting, newValue != 0);
}

} // namespace Vrelmont
