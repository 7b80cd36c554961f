#include "flow/VrelSettings.hpp"

#include "engine/Singleton.hpp"

#include <stdexcept>

namespace Vrelmont {

std::string_view VrelSettings::KeyOf(Setting setting) {
    switch (setting) {
    case SoundFX:
        return soundFxKey;
    case Vibrations:
        return vibrationsKey;
    }
    throw std::out_of_range("setting " + std::to_string(static_cast<int>(setting)) +
                            " is neither SoundFX (0) nor Vibrations (1)");
}

void VrelSettings::awake() {
    if (!engine::claimSingleton(Instance, *this)) {
        runtime().destroy(object());
        return;
    }
    engine::Prefs& prefs = runtime().prefs();
    VibrationsEnabled = prefs.getInt(vibrationsKey, settingDefault) != 0;
    if (prefs.getInt(soundFxKey, settingDefault) == 0)
        runtime().audio().setListenerVolume(0);
}

} // namespace Vrelmont
