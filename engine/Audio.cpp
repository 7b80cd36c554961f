#include "engine/Audio.hpp"

#include "engine/Runtime.hpp"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_shared<SilentAudio>()) {}

void AudioSystem::setBackend(std::shared_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_shared<SilentAudio>();
    backend_->setListenerVolume(listenerVolume_);
}

void AudioSystem::play(const AudioClip& clip, float volume, float pitch, long frame) {
    if (clip.empty())
        return;
    backend_->playOneShot(clip.name, volume, pitch);
    if (recording_)
        played_.push_back({clip.name, volume, pitch, listenerVolume_, frame});
}

void AudioSystem::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setListenerVolume(listenerVolume_);
}

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
    runtime().audio().play(clip, volume * volumeScale, pitch, runtime().time().frameCount);
}

} // namespace engine
