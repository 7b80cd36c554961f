#pragma once

#include "engine/Runtime.hpp"
#include "game/SavedKeys.hpp"

namespace Vrelmont {

// Reads the saved sound, volume, vibration and flashing settings at scene start and applies them.
class VrelSettings : public engine::Component {
public:
    enum Setting : int { SoundFX = 0, Vibrations = 1, ReduceFlashing = 2 };

    inline static engine::Ref<VrelSettings> Instance;
    // Static, so it keeps its value across scene loads.
    inline static bool VibrationsEnabled = false;

    // The saved key of a setting; an unknown setting is an argument-out-of-range error.
    static const SavedKey& KeyOf(Setting setting);

protected:
    // Sound off mutes the engine's listener again; only the sound switch raises the volume. The
    // effects and music volumes are set from their saved percentages, and the flashing setting is
    // handed to the engine's animations either way.
    void awake() override;
};

} // namespace Vrelmont
