#include "app/audio/MixerAudio.hpp"

#include "app/audio/Resample.hpp"
#include "app/audio/SoundFile.hpp"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <span>

namespace app {
namespace {

constexpr int deviceBufferFrames = 512; // about 12 ms: short enough that a blow and its sound line up

// Holds the device's lock for a change to the mix, so the callback never sees one half made.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

} // namespace

MixerAudio::MixerAudio(const std::filesystem::path& contentRoot,
                       const std::vector<content::ClipFile>& files) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("No sound: the audio system did not start ({})", SDL_GetError());
        return;
    }
    // The device is asked for the mixer's own 16-bit mono and allowed no changes: SDL converts for
    // the hardware, sending the one channel to both speakers alike (the effects are not placed left
    // or right).
    SDL_AudioSpec wanted{};
    wanted.freq = mixerSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = deviceBufferFrames;
    wanted.callback = &MixerAudio::fill;
    wanted.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        spdlog::warn("No sound: no audio device could be opened ({})", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    clips_.reserve(files.size());
    for (const content::ClipFile& file : files)
        load(contentRoot, file);
    SDL_PauseAudioDevice(device_, 0);
}

MixerAudio::~MixerAudio() {
    if (!isOpen()) {
        return;
    }
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on the audio thread with the device locked; it must not allocate or wait on anything else.
void MixerAudio::fill(void* self, std::uint8_t* stream, int length) {
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    static_cast<MixerAudio*>(self)->mixer_.mix(
        std::span(samples, static_cast<std::size_t>(length) / sizeof(std::int16_t)));
}

void MixerAudio::playVoice(engine::VoiceId voice, std::string_view clip, float volume, float pitch) {
    if (!isOpen()) {
        return;
    }
    const auto found = indexByName_.find(clip);
    if (found == indexByName_.end()) {
        if (reportedUnknown_.emplace(clip).second) {
            spdlog::warn("No sound clip named \"{}\"; it plays nothing", clip);
        }
        return;
    }
    const std::vector<std::int16_t>& samples =
        samplesFor(*clips_[found->second], semitonesOf(pitch, semitoneRange));
    const DeviceLock lock(device_);
    mixer_.play(voice, samples, volume);
}

void MixerAudio::stopVoice(engine::VoiceId voice) {
    if (!isOpen()) {
        return;
    }
    const DeviceLock lock(device_);
    mixer_.stop(voice);
}

void MixerAudio::setListenerVolume(float volume) {
    if (!isOpen()) {
        return;
    }
    const DeviceLock lock(device_);
    mixer_.setEffectsVolume(volume);
}

void MixerAudio::setMusic(std::string_view clip) {
    if (clip == music_) {
        return;
    }
    music_ = clip;
    if (isOpen()) {
        startMusic(clip);
    }
}

void MixerAudio::setMusicVolume(float volume) {
    if (!isOpen()) {
        return;
    }
    const DeviceLock lock(device_);
    mixer_.setMusicVolume(volume);
}

void MixerAudio::setPaused(bool paused) {
    if (!isOpen()) {
        return;
    }
    const DeviceLock lock(device_);
    mixer_.setPaused(paused);
}

std::size_t MixerAudio::voicesSounding() const {
    if (!isOpen()) {
        return 0;
    }
    const DeviceLock lock(device_);
    return mixer_.voicesSounding();
}

void MixerAudio::load(const std::filesystem::path& contentRoot, const content::ClipFile& file) {
    const std::filesystem::path path = contentRoot / file.path;
    if (file.isMusic) {
        // Only the track that plays is held in memory; it is read when asked for.
        if (!content::wavSeconds(path)) {
            spdlog::warn("Music file {} could not be read; music \"{}\" stays silent", path.string(),
                         file.name);
            return;
        }
        musicFiles_.emplace(file.name, path);
        return;
    }
    std::string error;
    std::optional<std::vector<std::int16_t>> samples = readSoundFile(path, mixerSampleRate, false, error);
    if (!samples) {
        spdlog::warn("Sound file {} could not be read ({}); clip \"{}\" plays nothing", path.string(), error,
                     file.name);
        return;
    }
    indexByName_.emplace(file.name, clips_.size());
    clips_.push_back(std::make_unique<Clip>());
    clips_.back()->original() = std::move(*samples);
}

const std::vector<std::int16_t>& MixerAudio::samplesFor(Clip& clip, int semitone) {
    std::vector<std::int16_t>& samples = clip.bySemitone[static_cast<std::size_t>(semitone + semitoneRange)];
    if (samples.empty() && semitone != 0)
        samples = resampled(clip.original(), std::exp2(semitone / 12.0), false);
    return samples;
}

// The old track's samples are let go only once the mixer has stopped reading them.
void MixerAudio::startMusic(std::string_view clip) {
    std::vector<std::int16_t> track;
    if (!clip.empty()) {
        const auto found = musicFiles_.find(clip);
        if (found == musicFiles_.end()) {
            if (reportedUnknown_.emplace(clip).second) {
                spdlog::warn("No music named \"{}\"; the music stays silent", clip);
            }
        } else {
            std::string error;
            std::optional<std::vector<std::int16_t>> samples =
                readSoundFile(found->second, mixerSampleRate, true, error);
            if (samples) {
                track = std::move(*samples);
            } else {
                spdlog::warn("Music file {} could not be read ({}); music \"{}\" stays silent",
                             found->second.string(), error, clip);
            }
        }
    }
    {
        const DeviceLock lock(device_);
        mixer_.setMusic(track);
    }
    musicSamples_.swap(track);
}

} // namespace app
