#pragma once

#include "engine/VoiceLimit.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace app {

// Sums the sounding voices and the music into the device's buffers: 16-bit mono at the rate every
// clip was converted to. A voice plays its samples once and is gone at their end; the music loops
// on its own volume, which the effects volume leaves alone. Pausing holds everything that sounds
// where it is; a voice started while paused (the interface's) plays at once.
//
// The mixer borrows the samples it plays: they must outlive the voice or the music that plays them.
// It is not thread-safe: the caller keeps mix() and the changes apart (the device lock). mix()
// allocates nothing; play() may grow the voice list when more voices sound than ever before.
class VoiceMixer {
public:
    VoiceMixer();

    // A volume outside 0..1 is clamped.
    void play(engine::VoiceId voice, std::span<const std::int16_t> samples, float volume);
    // A voice that has ended, or never played, is left alone.
    void stop(engine::VoiceId voice);
    void setEffectsVolume(float volume);
    // Starts the loop from its first sample; empty stops the music. Asked for while paused, it
    // waits at its start.
    void setMusic(std::span<const std::int16_t> loop);
    void setMusicVolume(float volume);
    void setPaused(bool paused);

    // Fills `out` with the next samples of the mix, clamped to 16 bits, and moves every sounding
    // voice on by as much.
    void mix(std::span<std::int16_t> out);

    // Voices still to end, held ones included.
    std::size_t voicesSounding() const { return voices_.size(); }

private:
    static constexpr std::size_t chunkSamples = 256;

    struct Voice {
        engine::VoiceId id = 0;
        std::span<const std::int16_t> samples;
        std::size_t position = 0;
        float volume = 1.0f;
        bool isHeld = false;
    };

    void mixChunk(std::span<std::int16_t> out);

    std::vector<Voice> voices_;
    std::span<const std::int16_t> music_;
    std::size_t musicPosition_ = 0;
    bool isMusicHeld_ = false;
    bool isPaused_ = false;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    std::array<float, chunkSamples> sum_{};
};

} // namespace app
