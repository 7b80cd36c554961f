/*
 * Puts the saved settings into effect as the scene's settings object awakes: the vibration choice
 * goes to a static flag, sound and volumes to the audio, flashing to the runtime. KeyOf() gives
 * the settings switches the key that belongs to each setting.
 */
#include "flow/VrelSettings.hpp"

#include "engine/Singleton.hpp"
#include "flow/VrelVolumeSlider.hpp"

#include <stdexcept>

namespace Vrelmont {

const SavedKey& VrelSettings::KeyOf(Setting setting) {
    switch (setting) {
    case SoundFX:
        return savedkeys::soundFx;
    case Vibrations:
        return savedkeys::vibrations;
    case ReduceFlashing:
        return savedkeys::reduceFlashing;
    }
    // The switch has no default case, which lets a compiler warn about a forgotten enumerator; a
    // number cast to Setting from outside the list ends up here.
    throw std::out_of_range("setting " + std::to_string(static_cast<int>(setting)) +
                            " is none of SoundFX (0), Vibrations (1) and ReduceFlashing (2)");
}

void VrelSettings::awake() {
    if (!engine::claimSingleton(Instance, *this)) {
        runtime().destroy(object());
        return;
    }
    engine::Prefs& prefs = runtime().prefs();
    VibrationsEnabled = prefs.getInt(savedkeys::vibrations.name, savedkeys::vibrations.defaultValue) != 0;
    if (prefs.getInt(savedkeys::soundFx.name, savedkeys::soundFx.defaultValue) == 0)
        runtime().audio().setListenerVolume(0);
    // Done with sound off as well, because the sound switch later raises only the listener's
    // volume and leaves the channels alone.
    for (const VrelVolumeSlider::Channel channel : {VrelVolumeSlider::Effects, VrelVolumeSlider::Music}) {
        const SavedKey& key = VrelVolumeSlider::KeyOf(channel);
        VrelVolumeSlider::Apply(runtime().audio(), channel, prefs.getInt(key.name, key.defaultValue));
    }
    runtime().setFlashingReduced(
        prefs.getInt(savedkeys::reduceFlashing.name, savedkeys::reduceFlashing.defaultValue) != 0);
}

} // namespace Vrelmont
