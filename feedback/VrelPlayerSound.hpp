#pragma once

#include "engine/Audio.hpp"
#include "engine/Runtime.hpp"

#include <string_view>
#include <vector>

// Footsteps and punches of the player's body, played at the footfall and impact frames of its
// run and attack animations.
class VrelPlayerSound : public engine::Cloneable<VrelPlayerSound> {
public:
    static constexpr std::string_view punchLogLine =
        "PlayPunchSoundPlayPunchSoundPlayPunchSoundPlayPunchSound";

    std::vector<engine::AudioClip> stepSounds;

    void PlayStepSound();
    // The clip follows the material tag of the weapon held ("Wood", "Glass", "Metal"); bare fists
    // punch, and a weapon with none of these tags is silent.
    void PlayPunchSound();

    // Reached from the fighter's run and attack animations at their footfall and impact moments.
    std::span<const engine::NamedCall> namedCalls() const override;
};
