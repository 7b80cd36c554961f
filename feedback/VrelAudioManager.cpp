#include "feedback/VrelAudioManager.hpp"

#include "engine/Singleton.hpp"

void VrelAudioManager::awake() {
    if (!engine::claimSingleton(Instance, *this)) {
        runtime().destroy(object());
        return;
    }
    runtime().keepAcrossLoads(object());
}

void VrelAudioManager::start() {
    audioSource = object().get<engine::AudioSource>();
}

void VrelAudioManager::PlaySound(const Clip& audioClip) {
    audioSource->playOneShot(audioClip);
}

void VrelAudioManager::PlaySoundDelayed(const Clip& audioClip, float delay) {
    startRoutine(PlaySoundDelayedCo(audioClip, delay));
}

// Game time: the slow motion of a finishing blow stretches the wait. The manager is kept across
// scene loads, so a level change does not cut the sound off.
engine::Routine VrelAudioManager::PlaySoundDelayedCo(Clip audioClip, float delay) {
    co_await engine::WaitSeconds{delay};
    PlaySound(audioClip);
}

void VrelAudioManager::PlaySoundIndex(const Clips& audioClips, int soundIndex) {
    if (audioClips.empty())
        return;
    PlaySound(audioClips.at(static_cast<std::size_t>(soundIndex)));
}

const VrelAudioManager::Clip& VrelAudioManager::RandomClip(const Clips& clips) {
    if (clips.empty())
        throw engine::SetupError("a sound list drawn from at random is empty");
    return clips[static_cast<std::size_t>(runtime().random().range(0, static_cast<int>(clips.size())))];
}
