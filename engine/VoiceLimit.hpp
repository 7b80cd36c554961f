#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Which id a sound's voice goes by; 0 is no voice.
using VoiceId = std::uint32_t;

// Keeps one clip from flooding the mix: a clip asked for again within `mergeWindow` of its newest
// voice is merged into that voice, and no more than `maxVoicesPerClip` of its voices sound at once,
// the oldest making room for the newest. Clips are independent of each other. Times are real seconds
// (slow motion does not stretch a sound), and a voice sounds for its clip's length over its pitch.
class VoiceLimit {
public:
    static constexpr double mergeWindow = 0.040;
    static constexpr int maxVoicesPerClip = 4;

    struct Decision {
        VoiceId voice = 0;     // the voice that now carries the sound: a new one, or the merged-into one
        bool isMerged = false; // true: nothing new is to be started
        VoiceId stolen = 0;    // a voice to stop before the new one starts; 0 for none
    };

    // A clip of unknown length counts as ending the moment it starts: only the merge applies to it.
    void setClipLength(std::string_view clip, double seconds);
    double clipLength(std::string_view clip) const;

    // Decides one request of `clip` at `now` (never earlier than the request before it). The first
    // request of each clip adds its entry; later ones allocate nothing.
    Decision request(std::string_view clip, double now, float pitch);

    // Forgets every voice (the lengths stay), as when the sound device is replaced.
    void clear();

private:
    struct Voice {
        VoiceId id = 0;
        double start = 0;
        double end = 0;
    };
    struct ClipVoices {
        double length = 0;
        std::array<Voice, maxVoicesPerClip> voices{}; // id 0: a free slot
        VoiceId newest = 0;
        double newestStart = 0;
    };

    std::map<std::string, ClipVoices, std::less<>> clips_;
    VoiceId nextId_ = 1;
};

} // namespace engine
