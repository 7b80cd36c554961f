#pragma once

#include "engine/Runtime.hpp"

#include <string_view>

namespace Vrelmont {

// Reads the saved sound and vibration settings at scene start and applies them.
class VrelSettings : public engine::Component {
public:
    enum Setting : int { SoundFX = 0, Vibrations = 1 };

    // Preference keys; both default to 1 (on) when absent.
    static constexpr std::string_view soundFxKey = "SettingsSoundFx";
    static constexpr std::string_view vibrationsKey = "SettingsVibrations";
    static constexpr int settingDefault = 1;

    inline static engine::Ref<VrelSettings> Instance;
    // Static, so it keeps its value across scene loads.
    inline static bool VibrationsEnabled = false;

    // The preference key of a setting; an unknown setting is an argument-out-of-range error.
    static std::string_view KeyOf(Setting setting);

protected:
    // Sound off mutes the engine's listener again; only the sound switch raises the volume.
    void awake() override;
};

} // namespace Vrelmont
