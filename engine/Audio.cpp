/*
 * Turns the game's sound requests into calls on one device. A request passes, in this order,
 * through recording, music ducking, the pause test and the voice limit before a voice starts.
 * Volumes are kept here as separate factors and only their products reach the device, so a change
 * to one sends a new product, and a new device is sent them all again.
 */
#include "engine/Audio.hpp"

#include "engine/Runtime.hpp"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_shared<SilentAudio>()) {}

void AudioSystem::setBackend(std::shared_ptr<AudioBackend> backend) {
    // A null backend becomes the silent one, so backend_ can be called without a test.
    backend_ = backend ? std::move(backend) : std::make_shared<SilentAudio>();
    // The voices of the old device are gone with it.
    voiceLimit_.clear();
    applyEffectsVolume();
    applyMusicVolume();
    backend_->setPaused(isPaused_);
    backend_->setMusic(music_);
}

void AudioSystem::play(const AudioClip& clip, float volume, float pitch, long frame, double now,
                       bool fromInterface) {
    if (clip.empty())
        return;
    if (recording_)
        played_.push_back({clip.name, volume, pitch, listenerVolume_, frame});
    // Comes before the pause test and the voice limit, so a clip that starts no voice still dips
    // the music.
    if (duckingClips_.contains(clip.name))
        duckMusic();
    if (isPaused_ && !fromInterface)
        return;
    const VoiceLimit::Decision decision = voiceLimit_.request(clip.name, now, pitch);
    // The old voice is cut before the new one starts; 0 means none was taken.
    if (decision.stolen != 0)
        backend_->stopVoice(decision.stolen);
    if (!decision.isMerged)
        backend_->playVoice(decision.voice, clip.name, volume, pitch);
    if (recording_)
        voices_.push_back({clip.name, frame, decision.voice, decision.isMerged, decision.stolen});
}

void AudioSystem::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    applyEffectsVolume();
}

void AudioSystem::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    applyEffectsVolume();
}

void AudioSystem::applyEffectsVolume() {
    backend_->setListenerVolume(listenerVolume_ * effectsVolume_);
}

void AudioSystem::playMusic(const AudioClip& clip) {
    if (recording_)
        musicRequests_.push_back(clip.name);
    if (clip.name == music_)
        return;
    music_ = clip.name;
    backend_->setMusic(music_);
}

void AudioSystem::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    applyMusicVolume();
}

void AudioSystem::applyMusicVolume() {
    backend_->setMusicVolume(musicGain());
}

void AudioSystem::duckMusic() {
    // The gain itself moves only in update. Setting the time back to 0 starts the hold again.
    isDucking_ = true;
    sinceImpact_ = 0;
}

void AudioSystem::update(float realDelta) {
    if (!isDucking_ && duckGain_ >= 1)
        return;
    sinceImpact_ += realDelta;
    const float floor = std::clamp(duck_.level, 0.0f, 1.0f);
    const float span = 1 - floor;
    if (sinceImpact_ < duck_.hold) {
        // With the default duck, span is 0.6 and `down` 0.04, so a frame of 0.01 seconds lowers
        // the gain by 0.15: 1, 0.85, 0.7, 0.55, then 0.4, where floor stops it. A `down` of 0
        // drops there at once.
        duckGain_ = duck_.down > 0 ? std::max(floor, duckGain_ - span * realDelta / duck_.down) : floor;
    } else {
        isDucking_ = false;
        duckGain_ = duck_.up > 0 ? std::min(1.0f, duckGain_ + span * realDelta / duck_.up) : 1.0f;
    }
    applyMusicVolume();
}

void AudioSystem::setPaused(bool paused) {
    isPaused_ = paused;
    backend_->setPaused(paused);
}

void AudioSystem::clearPlayed() {
    played_.clear();
    voices_.clear();
    musicRequests_.clear();
}

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
    // Asked for by the interface's own code (the clock tells), it sounds over a paused game too.
    const Time& time = runtime().time();
    runtime().audio().play(clip, volume * volumeScale, pitch, time.frameCount, time.unscaledTime,
                           runtime().isOnInterfaceClock());
}

} // namespace engine
