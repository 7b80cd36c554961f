/*
 * Keeps a list of borrowed sample spans with play positions and sums them with the looping music,
 * one chunk at a time. Changes take effect from the next mix.
 */
#include "app/audio/VoiceMixer.hpp"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// Enough for a long chain's collect sounds on top of a fight; more are made room for when needed.
constexpr std::size_t initialVoiceRoom = 64;

// Not-finite volumes become silence; clamp alone would let NaN through into the whole sum.
float unit(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

} // namespace

VoiceMixer::VoiceMixer() {
    voices_.reserve(initialVoiceRoom);
}

void VoiceMixer::play(engine::VoiceId voice, std::span<const std::int16_t> samples, float volume) {
    if (samples.empty()) {
        return;
    }
    // Starts unheld even while paused; a further setPaused(true) would hold it as well.
    voices_.push_back({voice, samples, 0, unit(volume), false});
}

void VoiceMixer::stop(engine::VoiceId voice) {
    const auto found = std::find_if(voices_.begin(), voices_.end(),
                                    [voice](const Voice& sounding) { return sounding.id == voice; });
    if (found != voices_.end()) {
        *found = voices_.back();
        voices_.pop_back();
    }
}

void VoiceMixer::setEffectsVolume(float volume) {
    effectsVolume_ = unit(volume);
}

void VoiceMixer::setMusic(std::span<const std::int16_t> loop) {
    music_ = loop;
    // Without this reset, the old position could lie beyond the end of a shorter track.
    musicPosition_ = 0;
    isMusicHeld_ = isPaused_;
}

void VoiceMixer::setMusicVolume(float volume) {
    musicVolume_ = unit(volume);
}

void VoiceMixer::setPaused(bool paused) {
    isPaused_ = paused;
    isMusicHeld_ = paused;
    for (Voice& voice : voices_)
        voice.isHeld = paused;
}

void VoiceMixer::mix(std::span<std::int16_t> out) {
    // The sum buffer holds 256 samples, so a request for 600 is mixed as 256, 256 and 88.
    for (std::size_t start = 0; start < out.size(); start += chunkSamples)
        mixChunk(out.subspan(start, std::min(chunkSamples, out.size() - start)));
}

void VoiceMixer::mixChunk(std::span<std::int16_t> out) {
    const std::size_t count = out.size();
    // Summing in float leaves overlaps unclipped until the end: 20000 + 20000 - 10000 comes out as
    // 30000, though the first two alone would pass the 16-bit limit.
    std::fill_n(sum_.begin(), count, 0.0f);
    if (!music_.empty() && !isMusicHeld_) {
        for (std::size_t i = 0; i < count; ++i) {
            sum_[i] += static_cast<float>(music_[musicPosition_]) * musicVolume_;
            if (++musicPosition_ == music_.size())
                musicPosition_ = 0;
        }
    }
    for (std::size_t v = 0; v < voices_.size();) {
        Voice& voice = voices_[v];
        if (voice.isHeld) {
            ++v;
            continue;
        }
        const float gain = voice.volume * effectsVolume_;
        // A 300-sample voice gives 256 to a full first chunk and 44 to the next, then is removed.
        const std::size_t take = std::min(count, voice.samples.size() - voice.position);
        const std::int16_t* samples = voice.samples.data() + voice.position;
        for (std::size_t i = 0; i < take; ++i)
            sum_[i] += static_cast<float>(samples[i]) * gain;
        voice.position += take;
        if (voice.position == voice.samples.size()) {
            // `v` stays put, because the voice moved into this slot has still to be mixed.
            voice = voices_.back();
            voices_.pop_back();
        } else {
            ++v;
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(std::lrint(sum_[i]), -32768L, 32767L));
}

} // namespace app
