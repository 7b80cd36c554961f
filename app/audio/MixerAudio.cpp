#include "app/audio/MixerAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// Enough for a long chain's collect sounds on top of a fight; more are added only when all are busy.
constexpr int initialChannels = 64;
constexpr int deviceBufferFrames = 512; // about 12 ms: short enough that a blow and its sound line up

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Linear interpolation is plenty for a few semitones on short effects.
std::vector<std::int16_t> atPitch(const std::vector<std::int16_t>& mono, double ratio) {
    if (mono.empty()) {
        return {};
    }
    const auto count = static_cast<std::size_t>(static_cast<double>(mono.size() - 1) / ratio) + 1;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double position = static_cast<double>(i) * ratio;
        const auto left = static_cast<std::size_t>(position);
        const std::size_t right = std::min(left + 1, mono.size() - 1);
        const double fraction = position - static_cast<double>(left);
        samples[i] =
            static_cast<std::int16_t>(std::lround(mono[left] + (mono[right] - mono[left]) * fraction));
    }
    return samples;
}

} // namespace

MixerAudio::MixerAudio(const std::filesystem::path& contentRoot,
                       const std::vector<content::ClipFile>& files) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("No sound: the audio system did not start ({})", SDL_GetError());
        return;
    }
    // No format changes allowed: SDL converts for the device, so every chunk stays the mixer's own
    // 16-bit mono, which SDL sends to both speakers alike (the effects are not placed left or right).
    if (Mix_OpenAudioDevice(mixerSampleRate, AUDIO_S16SYS, 1, deviceBufferFrames, nullptr, 0) != 0) {
        spdlog::warn("No sound: no audio device could be opened ({})", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    isOpen_ = true;
    voiceOnChannel_.assign(static_cast<std::size_t>(Mix_AllocateChannels(initialChannels)), 0);
    clips_.reserve(files.size());
    for (const content::ClipFile& file : files)
        load(contentRoot, file);
}

MixerAudio::~MixerAudio() {
    if (!isOpen_) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (const auto& [name, music] : musicByName_)
        Mix_FreeMusic(music);
    for (Clip& clip : clips_) {
        for (const auto& sound : clip.bySemitone) {
            if (sound) {
                Mix_FreeChunk(sound->chunk);
            }
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::playVoice(engine::VoiceId voice, std::string_view clip, float volume, float pitch) {
    // Paused, the mixer holds what plays; a voice asked for now (the interface's) sounds at once.
    if (!isOpen_) {
        return;
    }
    const auto found = indexByName_.find(clip);
    if (found == indexByName_.end()) {
        if (reportedUnknown_.emplace(clip).second) {
            spdlog::warn("No sound clip named \"{}\"; it plays nothing", clip);
        }
        return;
    }
    const int semitone = pitch > 0.0f && std::isfinite(pitch)
                             ? std::clamp(static_cast<int>(std::lround(12.0 * std::log2(pitch))),
                                          -semitoneRange, semitoneRange)
                             : 0;
    const Sound& sound = soundFor(clips_[found->second], semitone);
    const int channel = freeChannel();
    // The volume goes on before the play, so not one buffer is mixed at the channel's old volume.
    Mix_Volume(channel, mixerVolume(volume));
    if (Mix_PlayChannel(channel, sound.chunk, 0) < 0) {
        spdlog::warn("Sound clip \"{}\" did not play ({})", clip, Mix_GetError());
        return;
    }
    voiceOnChannel_[static_cast<std::size_t>(channel)] = voice;
}

// Each channel is marked with the voice it started last, so a voice that is over and whose channel
// has gone to another voice is no longer found, and its stop touches nothing.
void MixerAudio::stopVoice(engine::VoiceId voice) {
    if (!isOpen_ || voice == 0) {
        return;
    }
    const auto found = std::find(voiceOnChannel_.begin(), voiceOnChannel_.end(), voice);
    if (found == voiceOnChannel_.end()) {
        return;
    }
    *found = 0;
    const int channel = static_cast<int>(found - voiceOnChannel_.begin());
    if (Mix_Playing(channel)) {
        Mix_HaltChannel(channel);
    }
}

void MixerAudio::setListenerVolume(float volume) {
    if (isOpen_) {
        Mix_MasterVolume(mixerVolume(volume));
    }
}

void MixerAudio::setMusic(std::string_view clip) {
    if (clip == music_) {
        return;
    }
    music_ = clip;
    if (!isOpen_) {
        return;
    }
    Mix_HaltMusic();
    if (clip.empty()) {
        return;
    }
    const auto found = musicByName_.find(clip);
    if (found == musicByName_.end()) {
        if (reportedUnknown_.emplace(clip).second) {
            spdlog::warn("No music named \"{}\"; the music stays silent", clip);
        }
        return;
    }
    if (Mix_PlayMusic(found->second, -1) != 0) {
        spdlog::warn("Music \"{}\" did not play ({})", clip, Mix_GetError());
        return;
    }
    if (isPaused_) {
        Mix_PauseMusic();
    }
}

void MixerAudio::setMusicVolume(float volume) {
    if (isOpen_) {
        Mix_VolumeMusic(mixerVolume(volume));
    }
}

void MixerAudio::setPaused(bool paused) {
    isPaused_ = paused;
    if (!isOpen_) {
        return;
    }
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void MixerAudio::load(const std::filesystem::path& contentRoot, const content::ClipFile& file) {
    const std::filesystem::path path = contentRoot / file.path;
    if (file.isMusic) {
        Mix_Music* music = Mix_LoadMUS(path.string().c_str());
        if (music == nullptr) {
            spdlog::warn("Music file {} could not be read ({}); music \"{}\" stays silent", path.string(),
                         Mix_GetError(), file.name);
            return;
        }
        musicByName_.emplace(file.name, music);
        return;
    }
    // The mixer converts the file to its own 16-bit mono as it loads, whatever the file's format.
    SDL_RWops* stream = SDL_RWFromFile(path.string().c_str(), "rb");
    Mix_Chunk* chunk = stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (chunk == nullptr) {
        spdlog::warn("Sound file {} could not be read ({}); clip \"{}\" plays nothing", path.string(),
                     Mix_GetError(), file.name);
        return;
    }
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    indexByName_.emplace(file.name, clips_.size());
    Clip& clip = clips_.emplace_back();
    clip.mono.assign(samples, samples + chunk->alen / sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    soundFor(clip, 0);
}

MixerAudio::Sound& MixerAudio::soundFor(Clip& clip, int semitone) {
    auto& slot = clip.bySemitone[static_cast<std::size_t>(semitone + semitoneRange)];
    if (!slot) {
        slot = std::make_unique<Sound>();
        if (semitone != 0)
            slot->samples = atPitch(clip.mono, std::exp2(semitone / 12.0));
        std::vector<std::int16_t>& samples = semitone == 0 ? clip.mono : slot->samples;
        // The chunk borrows the samples (it is not marked as owning them), so freeing it leaves them alone.
        slot->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                                        static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    }
    return *slot;
}

// Channels are only ever taken on this thread; the mixer thread only frees them, so a channel found
// free here is still free when the play starts.
int MixerAudio::freeChannel() {
    const int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) {
        return channel;
    }
    const int count = Mix_AllocateChannels(-1);
    Mix_AllocateChannels(count * 2);
    voiceOnChannel_.resize(static_cast<std::size_t>(count) * 2, 0);
    return count;
}

} // namespace app
