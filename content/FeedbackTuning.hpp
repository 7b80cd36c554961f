#pragma once

#include "engine/Audio.hpp"
#include "engine/Resources.hpp"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class VrelAudioManager;

namespace content {

// The environment variable that overrides the app token of tuning/attribution.json.
inline constexpr std::string_view attributionTokenVariable = "VREL_ATTRIBUTION_TOKEN";

// The install-attribution app token: the environment variable if set, else tuning/attribution.json.
// A missing or malformed token is reported (never in the clear) and gives none: attribution stays off.
std::optional<std::string> loadAttributionToken(const engine::Resources& resources,
                                                std::vector<std::string>& problems);

// Hold time of the haptics after each played feedback (tuning/haptics.json "invokeDelay", default 0).
float loadHapticHold(const engine::Resources& resources, std::vector<std::string>& problems);

// Fills the sound manager's clip slots from tuning/sounds.json; every name must be a clip of
// audio/clips.json. Unknown names leave their slot empty (it plays nothing).
void loadSoundSlots(const engine::Resources& resources, VrelAudioManager& sounds,
                    std::vector<std::string>& problems);

// The player body's footstep clips (tuning/sounds.json "VrelPlayerSound.stepSounds").
std::vector<engine::AudioClip> loadStepSounds(const engine::Resources& resources,
                                              std::vector<std::string>& problems);

// How the music dips under the fight's impacts (tuning/sounds.json "music"): the envelope, and the
// clips that dip it, named by the sound manager's slots that hold them ("ducksUnder").
struct MusicDucking {
    engine::MusicDuck duck;
    std::set<std::string, std::less<>> clips;
};
MusicDucking loadMusicDucking(const engine::Resources& resources, std::vector<std::string>& problems);

// Clips of the interface's own controls (tuning/sounds.json "interface").
struct InterfaceSounds {
    engine::AudioClip buttonClick;
    engine::AudioClip weaponReady;
};
InterfaceSounds loadInterfaceSounds(const engine::Resources& resources, std::vector<std::string>& problems);

} // namespace content
