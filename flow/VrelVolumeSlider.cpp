/*
 * Ties a slider to one audio channel, with the saved percentage as the common form. On awake the
 * saved number becomes a slider position; on a change, Set turns the position into a percentage,
 * applies it and saves it. KeyOf and Apply are static, so a saved volume can be applied without a
 * slider.
 */
#include "flow/VrelVolumeSlider.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Vrelmont {

namespace {

[[noreturn]] void unknownChannel(VrelVolumeSlider::Channel channel) {
    throw std::out_of_range("volume channel " + std::to_string(static_cast<int>(channel)) +
                            " is neither Effects (0) nor Music (1)");
}

} // namespace

const SavedKey& VrelVolumeSlider::KeyOf(Channel channel) {
    switch (channel) {
    case Effects:
        return savedkeys::fxVolume;
    case Music:
        return savedkeys::musicVolume;
    }
    // Reached when the enum holds a number other than 0 or 1.
    unknownChannel(channel);
}

void VrelVolumeSlider::Apply(engine::AudioSystem& audio, Channel channel, int percent) {
    const float volume = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
    switch (channel) {
    case Effects:
        audio.setEffectsVolume(volume);
        return;
    case Music:
        audio.setMusicVolume(volume);
        return;
    }
    unknownChannel(channel);
}

void VrelVolumeSlider::awake() {
    const SavedKey& key = KeyOf(channel);
    slider = object().get<engine::Slider>();
    if (!slider)
        throw engine::SetupError("a volume slider needs a slider on its own object");
    slider->minValue = 0;
    slider->maxValue = 1;
    slider->wholeNumbers = false;
    // Set is bound to value changes, so the saved value goes in without notifying. A saved 40
    // becomes 0.4.
    slider->setValueWithoutNotify(static_cast<float>(runtime().prefs().getInt(key.name, key.defaultValue)) /
                                  100.0f);
    show();
}

void VrelVolumeSlider::update() {
    show();
}

void VrelVolumeSlider::show() {
    const float value = slider->value();
    if (fill)
        fill->fillAmount = value;
    if (knob)
        knob->anchorMin.x = knob->anchorMax.x = value;
}

void VrelVolumeSlider::Set(float newValue) {
    const SavedKey& key = KeyOf(channel);
    // Halves round to the even number: 0.125 gives 12.5 and is saved as 12, so the audio gets
    // 0.12.
    const int percent = engine::roundHalfEven(std::clamp(newValue, 0.0f, 1.0f) * 100.0f);
    Apply(runtime().audio(), channel, percent);
    runtime().prefs().setInt(key.name, percent);
}

} // namespace Vrelmont
